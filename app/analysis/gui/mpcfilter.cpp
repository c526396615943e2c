/*
 * Turns the form's fields into a selection of MPC record lines and a plot of it. A change in the
 * form runs recompute, which gets the light-curve parameters for the chosen return, splits its
 * observations into selected and excluded, and keeps the selected lines in current. The save slots
 * append current to result, which the owner reads once the dialog has closed. Input that is
 * refused leaves both current and the plot alone, so a save stores the selection on screen.
 */
#include "analysis/gui/mpcfilter.h"

#include "analysis/gui/figurecanvas.h"
#include "common/gui/clickable.h"
#include "common/gui/dialogbutton.h"
#include "common/gui/fonts.h"
#include "common/gui/plotcanvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

MPCFilter::MPCFilter(
    const comet& entry, const QStringList& years, const QStringList& lines, QWidget* parent)
    : QDialog(parent)
    , yearChoice(new QComboBox)
    , totalCheck(new QCheckBox(QStringLiteral("Total (T)")))
    , nuclearCheck(new QCheckBox(QStringLiteral("Nuclear (N)")))
    , percentField(new QLineEdit(QStringLiteral("10")))
    , fixedCheck(new QCheckBox(QStringLiteral("Fixed slope")))
    , slopeField(new QLineEdit(QStringLiteral("4.0")))
    , canvas(new MPCCanavas)
    , saveButton(DialogButton(QStringLiteral("Save")))
    , saveQuitButton(DialogButton(QStringLiteral("Save and Quit")))
    , closeButton(DialogButton(QStringLiteral("Close")))
    , entry_(entry)
    , lines_(lines)
{
    setWindowTitle(QStringLiteral("MPC observations"));
    setFont(DefaultFont());
    yearChoice->addItems(years);
    // Ticked before the toggled signals are connected below, so that recompute does not run while
    // the dialog is still being built.
    for (QCheckBox* box : { totalCheck, nuclearCheck, fixedCheck })
        box->setChecked(true);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Select return to process:")), 0, 0);
    grid->addWidget(yearChoice, 0, 1);
    grid->addWidget(totalCheck, 0, 2);
    grid->addWidget(nuclearCheck, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("% of brightest observations:")), 1, 0);
    grid->addWidget(percentField, 1, 1);
    grid->addWidget(fixedCheck, 1, 2);
    grid->addWidget(slopeField, 1, 3);
    auto* toolbar = new QToolBar(this);
    navigation = new PlotNavigation(canvas, toolbar, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(saveQuitButton);
    buttons->addWidget(closeButton);
    // Most widgets are made without a parent; this layout hands them to the dialog, which then
    // deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(toolbar);
    layout->addWidget(canvas, 1);
    layout->addLayout(buttons);

    canvas->setDateAxis(true);
    canvas->setTitle(QStringLiteral("MPC data for: ") + entry.name, 10);
    canvas->setAxisLabels(QStringLiteral("Date"), QStringLiteral("Mag."), 9);

    connect(yearChoice, &QComboBox::activated, this, &MPCFilter::recompute);
    for (QCheckBox* box : { totalCheck, nuclearCheck, fixedCheck })
        connect(box, &QCheckBox::toggled, this, &MPCFilter::recompute);
    for (QLineEdit* edit : { percentField, slopeField }) {
        // A click or key release in the field recomputes (typing happens on
        // the key press, which the filter lets through).
        connect(clickable(edit), &ClickFilter::clicked, this, &MPCFilter::recompute);
    }
    connect(saveButton, &QPushButton::clicked, this, &MPCFilter::button_click_save);
    connect(saveQuitButton, &QPushButton::clicked, this, &MPCFilter::button_click_savequit);
    connect(closeButton, &QPushButton::clicked, this, &MPCFilter::reject);
    resize(620, 560);
    // Comes last because it draws on the canvas and calls navigation; it gives the dialog its
    // first plot.
    recompute();
}

void MPCFilter::recompute()
{
    bool okPercent = false, okSlope = false;
    const double percent = percentField->text().trimmed().toDouble(&okPercent);
    const double slope = slopeField->text().trimmed().toDouble(&okSlope);
    if (!okPercent || !std::isfinite(percent) || percent < 0 || percent > 100)
        return;
    // With the box clear the slope text is not used, so an unreadable one does not stop the work.
    if (fixedCheck->isChecked() && (!okSlope || !std::isfinite(slope)))
        return;
    if (yearChoice->currentText().isEmpty())
        return;
    // The return is named by a date in the middle of its year: 1996 gives "1996/07/01.00".
    const QString reference = yearChoice->currentText() + QStringLiteral("/07/01.00");
    const auto params = MPCComParam(reference, entry_, lines_,
        fixedCheck->isChecked() ? slope : 0.0, totalCheck->isChecked(), nuclearCheck->isChecked());
    if (!params)
        return; // the plot keeps its content; nothing new to save
    const auto selection
        = FilterMPCObs(params->elements, params->lines, percent, params->intercept, params->slope);
    if (!selection)
        return;
    // Set only after both steps have succeeded, with no return between here and the replot, so
    // current and the plot change together.
    current = selection->selected;

    canvas->clearFigure();
    canvas->addLine(selection->modelDates, selection->modelMags, QStringLiteral("black"),
        QStringLiteral("-"), 1.0);
    QCPGraph* selected = canvas->addPoints(selection->selectedDates, selection->selectedMags,
        QStringLiteral("x"), QStringLiteral("red"), 7);
    selected->setName(QStringLiteral("Selected"));
    selected->addToLegend();
    QCPGraph* excluded = canvas->addPoints(selection->excludedDates, selection->excludedMags,
        QStringLiteral("*"), QStringLiteral("black"), 7);
    excluded->setName(QStringLiteral("Excluded"));
    excluded->addToLegend();
    canvas->legend->setVisible(true);
    double lo = 0, hi = 0, faint = 0, bright = 0;
    bool first = true;
    // The first point seeds all four limits. Starting from 0 would stretch the date axis back to
    // 1970, as the keys are seconds since then. The faint limit is the largest magnitude, the
    // bright one the smallest.
    auto cover = [&](const QList<double>& x, const QList<double>& y) {
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (first) {
                lo = hi = x[i];
                faint = bright = y[i];
                first = false;
            }
            lo = std::min(lo, x[i]);
            hi = std::max(hi, x[i]);
            faint = std::max(faint, y[i]);
            bright = std::min(bright, y[i]);
        }
    };
    cover(selection->modelDates, selection->modelMags);
    cover(selection->selectedDates, selection->selectedMags);
    cover(selection->excludedDates, selection->excludedMags);
    // 5% of the span, but at least one day (86400 s): 200 days of data get 10 days on each side,
    // 10 days get one day instead of half a day. A single date thus still has a range of some
    // width.
    const double margin = std::max(86400.0, (hi - lo) * 0.05);
    canvas->xAxis->setRange(lo - margin, hi + margin);
    canvas->setMagnitudeRange(faint + 0.5, bright - 0.5);
    navigation->storeHome();
    canvas->replot();
}

void MPCFilter::button_click_save()
{
    // Appends, so selections of several returns can be collected in one session. The lines stay in
    // result even if the dialog is then left with Close.
    result += current;
}

void MPCFilter::button_click_savequit()
{
    button_click_save();
    accept();
}
