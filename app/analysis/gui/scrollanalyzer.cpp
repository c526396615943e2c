/*
 * Runs the workspace for one comet: choosing it, bringing observations into its local file, and
 * plotting, fitting and saving formulas. The two load handlers merge into the local file and then
 * call redraw, which reads that file again, hands it with the field texts to the state, and draws
 * the outcome. The comet, settings and filtered observations live in state, while the axis limits
 * and the formulas live as text in the widgets and are read anew at each redraw. A comet has to be
 * selected before the other actions have an effect on the plot. The x limits are texts in the unit
 * of the axis kind, so previousKind has to be kept in step with them.
 */
#include "analysis/gui/scrollanalyzer.h"

#include "analysis/gui/analysissettings.h"
#include "analysis/gui/figurecanvas.h"
#include "analysis/gui/mpcfilter.h"
#include "catalogue/cataloguefiles.h"
#include "catalogue/elementline.h"
#include "common/dialogs.h"
#include "common/gui/fonts.h"
#include "common/gui/plotcanvas.h"
#include "common/numtext.h"
#include "common/servicefailure.h"
#include "records/obsdownload.h"
#include "records/obsfiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace {

QPushButton* button(const QString& text)
{
    auto* b = new QPushButton(text);
    b->setFont(DefaultFont());
    // Keeps the Enter key from pressing the button if it ever stands in a dialog.
    b->setAutoDefault(false);
    return b;
}

QLabel* label(const QString& text)
{
    auto* l = new QLabel(text);
    l->setFont(DefaultFont());
    return l;
}

QLineEdit* edit()
{
    auto* e = new QLineEdit;
    e->setFont(DefaultFont());
    return e;
}

// The enabled return labels in list order.
QStringList enabledLabels(const ReturnList& returns)
{
    QStringList out;
    // Labels and order both count, because button_click_settings compares two of these lists to
    // see whether the choice of returns has changed.
    for (const ReturnEntry& r : returns)
        if (r.enabled == 1)
            out << r.label;
    return out;
}

// The formula lines of the regular box: one per stored formula of the
// comet in MagParams.dat, else the element line's H0 and n.
QStringList regularLines(const QString& designation)
{
    QStringList out;
    // The designation has to match the first field exactly. Rows with fewer than five fields are
    // skipped, as f[4] is read below.
    for (const QString& line : FileLines(kMagParamsPath)) {
        const QStringList f = line.split(u',');
        if (f.size() >= 5 && f[0] == designation)
            out << StoredFormulaText(f[1], f[2], f[3], f[4]);
    }
    // One stored formula is enough to leave the element line out. If that line cannot be parsed
    // either, the box stays empty.
    if (out.isEmpty()) {
        if (const auto fields = ParseElementLine(loadcometid(designation)))
            out << ElementFormulaText(fields->h0, fields->n);
    }
    return out;
}

} // namespace

Analyzer::Analyzer(QWidget* parent)
    : QWidget(parent)
    , selectButton(button(QStringLiteral("Select comet")))
    , cometField(edit())
    , cobsButton(button(QStringLiteral("Load COBS data")))
    , mpcButton(button(QStringLiteral("Load MPC data")))
    , settingsButton(button(QStringLiteral("Settings and selections")))
    , saveButton(button(QStringLiteral("Save")))
    , regularBox(new QTextEdit)
    , analyseButton(button(QStringLiteral("Analyse")))
    , additionalBox(new QTextEdit)
    , xFrom(edit())
    , xTo(edit())
    , xChoice(new QComboBox)
    , compareCheck(new QCheckBox(QStringLiteral("Compare")))
    , yFrom(edit())
    , yTo(edit())
    , yChoice(new QComboBox)
    , refreshButton(button(QStringLiteral("Refresh")))
    , canvas(new LightCurve)
{
    setWindowTitle(QStringLiteral("OLVEK - Analyzer"));
    setFont(DefaultFont());
    cometField->setReadOnly(true);
    // Both formula boxes are held to the height of five buttons, so the left column stays compact.
    const int boxHeight = 5 * selectButton->sizeHint().height();
    for (QTextEdit* box : { regularBox, additionalBox }) {
        box->setFont(DefaultFont());
        box->setMaximumHeight(boxHeight);
        box->setAcceptRichText(false);
        box->setLineWrapMode(QTextEdit::NoWrap);
    }
    // The index in each combo box is itself the kind passed to the state, so the names have to
    // come in the order of the kind constants. The box starts at index 0 and previousKind at
    // kAxisDate, and these two have to agree.
    xChoice->addItems(AxisKindNames());
    yChoice->addItems(MagKindNames());
    for (QWidget* w : std::initializer_list<QWidget*> { xChoice, yChoice, compareCheck })
        w->setFont(DefaultFont());

    auto* left = new QGridLayout;
    left->addWidget(selectButton, 0, 0, 1, 2);
    left->addWidget(label(QStringLiteral("Comet name")), 1, 0);
    left->addWidget(cometField, 1, 1);
    left->addWidget(cobsButton, 2, 0, 1, 2);
    left->addWidget(mpcButton, 3, 0, 1, 2);
    left->addWidget(settingsButton, 4, 0, 1, 2);
    left->addWidget(label(QStringLiteral("Regular formula")), 5, 0);
    left->addWidget(saveButton, 5, 1);
    left->addWidget(regularBox, 6, 0, 5, 2);
    left->addWidget(label(QStringLiteral("Additional formula")), 11, 0);
    left->addWidget(analyseButton, 11, 1);
    left->addWidget(additionalBox, 12, 0, 5, 2);
    auto* leftColumn = new QVBoxLayout;
    leftColumn->addLayout(left);
    leftColumn->addStretch();

    auto* options = new QGridLayout;
    options->addWidget(label(QStringLiteral("Axis x ranges")), 0, 0);
    options->addWidget(xFrom, 0, 1);
    options->addWidget(xTo, 0, 2);
    options->addWidget(xChoice, 0, 3);
    options->addWidget(compareCheck, 0, 4);
    options->addWidget(label(QStringLiteral("Axis y ranges")), 1, 0);
    options->addWidget(yFrom, 1, 1);
    options->addWidget(yTo, 1, 2);
    options->addWidget(yChoice, 1, 3);
    options->addWidget(refreshButton, 1, 4);
    auto* toolbar = new QToolBar(this);
    // Made here and not in the initializer list because it needs the toolbar as well as the
    // canvas. It has to exist before the first redraw, which calls storeHome.
    navigation = new PlotNavigation(canvas, toolbar, this);
    auto* right = new QVBoxLayout;
    right->addLayout(options);
    right->addWidget(toolbar);
    right->addWidget(canvas, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(leftColumn);
    layout->addLayout(right, 1);
    setMinimumSize(880, 560);

    connect(selectButton, &QPushButton::clicked, this, &Analyzer::button_click_select);
    connect(cobsButton, &QPushButton::clicked, this, &Analyzer::button_click_cobs);
    connect(mpcButton, &QPushButton::clicked, this, &Analyzer::button_click_mpc);
    connect(settingsButton, &QPushButton::clicked, this, &Analyzer::button_click_settings);
    connect(saveButton, &QPushButton::clicked, this, &Analyzer::button_click_save);
    connect(analyseButton, &QPushButton::clicked, this, &Analyzer::button_click_analyse);
    connect(refreshButton, &QPushButton::clicked, this, &Analyzer::button_click_refresh);
    // activated is sent for a user's choice only, so onActivatedXAxis can set the box back with
    // setCurrentIndex without calling itself again.
    connect(xChoice, &QComboBox::activated, this, &Analyzer::onActivatedXAxis);
    connect(yChoice, &QComboBox::activated, this, &Analyzer::onActivatedYAxis);

    clearPlot();
    RefreshRecentObservations();
}

void Analyzer::clearPlot()
{
    // Empty axes from 0 to 1, as before anything was drawn.
    canvas->clearFigure();
    canvas->setDateAxis(false);
    canvas->xAxis->setRange(0, 1);
    // setMagnitudeRange turns this axis to grow downwards, so the normal direction has to be
    // restored here.
    canvas->yAxis->setRangeReversed(false);
    canvas->yAxis->setRange(0, 1);
    canvas->setTitle(QString(), 10);
    canvas->setAxisLabels(QString(), QString(), 9);
    canvas->replot();
}

void Analyzer::button_click_select()
{
    const auto answer = dialogs().getText(QStringLiteral("Comet destignation"),
        QStringLiteral("Comet short name (e.g. 103P or C/2012 X1): "), QString());
    // Cancel or a blank answer returns before anything is cleared, so the present comet stays
    // loaded.
    if (!answer || answer->trimmed().isEmpty())
        return;
    const QString designation = answer->trimmed();
    state.clear();
    // Either element file will do; the comet is refused only if both lack the designation.
    if (MatchingLines(kElementsPath, designation).isEmpty()
        && MatchingLines(kCustomElementsPath, designation).isEmpty()) {
        InfoDialog(1, QStringLiteral("Comet error"),
            QStringLiteral("Elements not found! Add this comet first."));
        return;
    }
    // The limits and formulas belong to the comet shown before. Left in place, the next redraw
    // would read them for the new one.
    for (QLineEdit* e : { xFrom, xTo, yFrom, yTo })
        e->clear();
    regularBox->clear();
    additionalBox->clear();
    clearPlot();
    state.designation = designation;
    cometField->setText(designation);
    // Loaded before any drawing, since redraw takes the plot title from entry and the MPC download
    // and its dialog are given it too.
    state.entry.LoadComet(designation);
    regularBox->setPlainText(regularLines(designation).join(u'\n'));
    // Without a local file the COBS download is started at once. That handler does its own redraw,
    // hence the return after it.
    if (!ObsFileUpdate(QStringLiteral("local"), designation, {})) {
        InfoDialog(1, QStringLiteral("Local data missing"),
            QStringLiteral("Load data from COBS or MPC first"));
        button_click_cobs();
        return;
    }
    redraw(true);
}

void Analyzer::button_click_cobs()
{
    if (!hasComet()) {
        InfoDialog(1, QStringLiteral("No comet loaded"), QStringLiteral("Load comet first!"));
        return;
    }
    ServiceFailure failure;
    const QStringList lines = loadcobscomet(state.designation, {}, {}, &failure);
    // A failed download merges nothing: the local file stays as it was.
    if (ReportFailure(failure))
        return;
    MergeObservations(state.designation, lines);
    // Passes true because the file may have grown: the state can then answer with new limits,
    // which redraw writes into the fields.
    redraw(true);
}

void Analyzer::button_click_mpc()
{
    if (!hasComet()) {
        InfoDialog(1, QStringLiteral("No comet loaded"), QStringLiteral("Load comet first!"));
        return;
    }
    const MpcObservations mpc = loadmpccomet(state.designation, state.entry);
    if (ReportFailure(mpc.failure))
        return;
    // An empty answer is not a failure of the service, so it gets its own message, and the dialog
    // is not opened without lines to select from.
    if (mpc.lines.isEmpty()) {
        InfoDialog(1, QStringLiteral("No magnitude data on MPC"),
            QStringLiteral("There are no magnitude data for this comet on MPC!"));
        return;
    }
    MPCFilter filter(state.entry, mpc.years, mpc.lines, this);
    // The return value is not needed: what counts is filter.result, which holds the selections
    // saved before the dialog was closed by whatever button. If nothing was saved, an empty list
    // is merged.
    filter.exec();
    MergeObservations(state.designation, filter.result);
    redraw(true);
}

bool Analyzer::redraw(bool newData)
{
    // Read from the file at each call, so lines merged just before are included without being
    // passed along.
    const auto lines = ObsFileUpdate(QStringLiteral("local"), state.designation, {});
    if (!lines)
        return false;
    RedrawInput in;
    in.lines = *lines;
    in.newData = newData;
    in.xKind = xChoice->currentIndex();
    in.magKind = yChoice->currentIndex();
    in.compare = compareCheck->isChecked();
    in.fields = { xFrom->text(), xTo->text(), yFrom->text(), yTo->text() };
    in.regular = regularBox->toPlainText();
    in.additional = additionalBox->toPlainText();
    const RedrawOutcome out = state.redraw(in);
    // A refused limit returns before the canvas is touched, so the earlier plot stays visible
    // while the user corrects the field.
    if (out.status == RedrawOutcome::InputError) {
        InfoDialog(1, QStringLiteral("Input error"), out.error);
        return false;
    }
    // Having no rows counts as success: the axes are emptied and the caller goes on.
    if (out.status == RedrawOutcome::NoRows) {
        clearPlot();
        return true;
    }
    if (!out.badAdditional.isEmpty())
        InfoDialog(1, QStringLiteral("Input error"),
            QStringLiteral("Additional formula line not read: ") + out.badAdditional.join(u'\n'));

    // 7. Points and curves.
    canvas->clearFigure();
    for (const PointSeries& s : out.series)
        canvas->addPoints(s.x, s.y, s.marker, s.color, 5);
    for (const ModelCurve& c : out.curves)
        canvas->addLine(c.x, c.y, c.color, c.style, 2);
    // 9. Legend of the formula lines.
    for (const LegendEntry& e : out.legend)
        canvas->addLegendLine(e.label, e.style);
    // 10. Limits with their margins; magnitudes grow downwards.
    const double faint = out.limits.faint + 1.0, bright = out.limits.bright - 1.0;
    // The x margin depends on the axis kind, while magnitudes get 1.0 at each end: limits of 12
    // and 6 give an axis from 13 to 5. The perihelion lines below use the same widened values and
    // so cross the full height of the plot.
    setXRange(out.limits.from, out.limits.to);
    canvas->setMagnitudeRange(faint, bright);
    // 11. Perihelion markers.
    for (const PerihelionLine& p : out.perihelionLines)
        canvas->addVerticalLine(p.x, faint, bright, p.color, QStringLiteral("-."), 2);
    if (out.noneFiltered)
        canvas->addMessage(QStringLiteral("No observation passes the filters"));
    // 12. Axes and title.
    canvas->setDateAxis(in.xKind == kAxisDate);
    canvas->setTitle(QStringLiteral("Light curve of: ") + state.entry.name, 10);
    canvas->setAxisLabels(xChoice->currentText(), yChoice->currentText(), 9);
    // Stored after both ranges are set, so that the home view is the one just drawn.
    navigation->storeHome();
    canvas->replot();
    // 13. Fields after new data.
    if (out.newFields) {
        // Writing the fields does not start another redraw, as none of their signals is connected.
        xFrom->setText(out.newFields->from);
        xTo->setText(out.newFields->to);
        yFrom->setText(out.newFields->faint);
        yTo->setText(out.newFields->bright);
    }
    return true;
}

// Takes the bare limits and adds the margin of the current axis kind itself, so callers must not
// add one. The fields are given the bare limits by writeXFields.
void Analyzer::setXRange(double from, double to)
{
    const double margin = XMargin(xChoice->currentIndex());
    canvas->xAxis->setRange(from - margin, to + margin);
}

void Analyzer::writeXFields(double from, double to)
{
    // The two zeros fill the places of the y limits; their texts are ignored and the y fields keep
    // what the user typed.
    const TextLimits texts = FieldTexts(xChoice->currentIndex(), { from, to, 0, 0 });
    xFrom->setText(texts.from);
    xTo->setText(texts.to);
}

// Redraws with the limits and formulas as they stand in the widgets. The analysis and both axis
// handlers end here too, and without a comet it does nothing, so they need no check of their own
// for it. The comet is loaded again first, so that the redraw works with its present elements.
void Analyzer::button_click_refresh()
{
    if (!hasComet())
        return;
    state.entry.LoadComet(state.designation);
    redraw(false);
}

void Analyzer::button_click_settings()
{
    // Has to be taken before state.returns is replaced below, or the comparison would always find
    // the lists equal.
    const QStringList before = enabledLabels(state.returns);
    setupobs::TabDialog dialog(state.settings, state.kinds, state.observers, state.returns, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    state.settings = dialog.settings;
    state.kinds = dialog.kinds;
    state.returns = dialog.returns;
    state.observers = dialog.observers;
    if (!hasComet() || state.rows.isEmpty())
        return; // nothing drawn yet: the choices wait for the data
    // The redraw runs first with the new choices, because the limits worked out below read
    // state.included and state.excluded. If it is refused, the x limits are left alone.
    if (!redraw(false))
        return;
    // With the same returns enabled, a change of settings, kinds or observers keeps the x limits
    // the user has typed.
    if (enabledLabels(state.returns) == before)
        return;
    const int kind = xChoice->currentIndex();
    auto limits = GetListLim(state.included, state.excluded, kind, compareCheck->isChecked());
    // The observations decide the limits first; if they give none, the enabled returns and their
    // perihelia do. If these give none either, the plot stays as redraw left it.
    if (!limits)
        limits = GetDefaultLim(kind, state.returns, state.perihelions);
    if (!limits)
        return;
    // The redraw above still used the old limits, so the axis is moved and replotted here. The
    // fields get the same limits, so that the next refresh keeps this view.
    setXRange(limits->first, limits->second);
    canvas->replot();
    writeXFields(limits->first, limits->second);
}

void Analyzer::button_click_save()
{
    if (!hasComet() || regularBox->toPlainText().trimmed().isEmpty()) {
        InfoDialog(1, QStringLiteral("Errors were encountered"),
            QStringLiteral("Fill all required fields!"));
        return;
    }
    // Only the regular box is saved. A fitted formula from the additional box has to be copied
    // there first.
    const SaveOutcome got = SaveMagParams(state.designation, regularBox->toPlainText());
    InfoDialog(got.saved ? 0 : 1, got.title, got.message);
}

void Analyzer::button_click_analyse()
{
    if (!hasComet()) {
        InfoDialog(1, QStringLiteral("Errors were encountered"),
            QStringLiteral("Fill all required fields!"));
        return;
    }
    if (state.rows.isEmpty()) {
        InfoDialog(1, QStringLiteral("Errors were encountered"),
            QStringLiteral("Load observations first!"));
        return;
    }
    RangeRead read;
    // The x fields limit the fit as well as the plot, so narrowing them fits a part of the light
    // curve. How the limits were read comes back through read, which is checked before the fits.
    const AnalysisResult result
        = state.analyse({ xChoice->currentIndex(), xFrom->text(), xTo->text() }, &read);
    if (!read.ok()) {
        InfoDialog(1, QStringLiteral("Input error"), read.error);
        return;
    }
    // The counts show why there is no fit: with 12 observations but 1 different value of r, for
    // example, a slope against log r cannot be determined.
    if (result.fits.isEmpty()) {
        QStringList counts;
        for (const FitCount& c : result.counts)
            counts << QStringLiteral("%1 observations, %2 different values of r")
                          .arg(c.rows)
                          .arg(c.distinctLogr);
        InfoDialog(1, QStringLiteral("Errors were encountered"),
            QStringLiteral("Not enough observations to fit"),
            counts.isEmpty() ? QStringLiteral("No observation passes the filters")
                             : counts.join(u'\n'));
        return;
    }
    QStringList lines;
    for (const FitResult& fit : result.fits)
        lines += FitResultText(fit);
    // A side that could not be fitted says why, beside the other side's fit.
    lines += result.unfitted;
    // Replaces what the box held. The fit reaches the plot through this text, which the refresh
    // reads back as additional formulas, so the box has to be filled first.
    additionalBox->setPlainText(lines.join(u'\n'));
    button_click_refresh();
}

void Analyzer::onActivatedXAxis(int kind)
{
    // activated is also sent when the same entry is picked again; returning here keeps the typed
    // limits as they are.
    if (kind == previousKind)
        return;
    const bool filtered = !state.included.isEmpty() || !state.excluded.isEmpty();
    if (filtered) {
        RangeRead read;
        // The texts are still in the unit of the old kind, so they are read as previousKind and
        // converted to the new one.
        const auto converted = RangeConversion(state.returns, state.perihelions, state.included,
            state.excluded, { previousKind, xFrom->text(), xTo->text() }, kind,
            compareCheck->isChecked(), &read);
        // A limit that cannot be read undoes the change: the box goes back to the old kind, which
        // the untouched texts still belong to.
        if (!converted && !read.ok()) {
            InfoDialog(1, QStringLiteral("Input error"), read.error);
            xChoice->setCurrentIndex(previousKind);
            return;
        }
        if (converted) {
            xFrom->setText(converted->fromText);
            // The fields were readable but gave no converted range, so the full range of the
            // loaded rows is used.
            xTo->setText(converted->toText);
        } else if (const auto all = getranges(state.rows, kind)) {
            xFrom->setText(all->from);
            xTo->setText(all->to);
        }
    } else if (const auto all = getranges(state.rows, kind)) {
        xFrom->setText(all->from);
        xTo->setText(all->to);
    } else {
        // Without rows there is nothing to derive limits from, and the old texts would be read in
        // the wrong unit.
        xFrom->clear();
        xTo->clear();
    }
    // Updated before the refresh, so the kind is recorded even if the redraw stops at an input
    // error, such as one in the y fields.
    previousKind = kind;
    button_click_refresh();
}

void Analyzer::onActivatedYAxis(int)
{
    // Redraws only if there are filtered observations. The y limits are not converted and stay as
    // typed.
    if (!state.included.isEmpty() || !state.excluded.isEmpty())
        button_click_refresh();
}

ScrollAnalyzer::ScrollAnalyzer(QWidget* parent)
    : QScrollArea(parent)
    , w(new Analyzer)
{
    // The scroll area takes ownership of the workspace, so w must not be deleted separately. The
    // workspace has already installed its layout in its constructor, which Qt asks for before
    // setWidget.
    setWidget(w);
}
