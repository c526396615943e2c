/*
 * Runs the observation planner: collects the typed fields, has them checked and turns them into an
 * ephemeris table, a night diagram, a season map or a light curve. The button actions that
 * calculate start with readFields, which shows the error itself, so they simply return when it
 * gives nothing. They share the comet selection in selectedComets, and report comets without
 * elements after the result is on screen. The plot windows are held in QPointers, which become
 * null once a window is destroyed. Saving takes its text from the output panel and calculates
 * nothing.
 */
#include "planner/gui/scrollplanner.h"

#include "catalogue/cataloguesnapshot.h"
#include "common/dialogs.h"
#include "common/gui/fonts.h"
#include "common/textfile.h"
#include "config/settingsfile.h"
#include "ephemeris/datetext.h"
#include "planner/ephemgen.h"
#include "planner/gui/nightdiagramwindow.h"
#include "planner/gui/quicklookwindow.h"
#include "planner/gui/seasonmapwindow.h"
#include "planner/nightdiagram.h"
#include "planner/quicklook.h"
#include "planner/seasonmap.h"
#include "records/obsdownload.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One warning naming every comet without usable elements.
void reportMissing(const QStringList& missing)
{
    // Callers pass their list without checking it first, since an empty one shows no dialog.
    if (!missing.isEmpty())
        InfoDialog(2, QStringLiteral("Elements not found"),
            QStringLiteral("Elements of comet not found: ") + missing.join(QStringLiteral(", ")));
}

} // namespace

Planner::Planner(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("OLVEK - Observer planner"));
    setFont(DefaultFont());

    auto* left = new QVBoxLayout;
    selectButton = new QPushButton(QStringLiteral("Select Comets"), this);
    left->addWidget(selectButton);
    left->addWidget(new QLabel(QStringLiteral("Actual COBS data and quick analysis: "), this));
    cobsCombo = new QComboBox(this);
    cobsCombo->setStyleSheet(QStringLiteral("selection-color: black"));
    left->addWidget(cobsCombo);

    auto* grid = new QGridLayout;
    // Adds a label and an edit field in grid row `r` and returns the field for the member that
    // keeps it. Rows 0 to 4 are filled this way; the combo box and check boxes below take rows 5
    // to 7 across both columns.
    const auto row = [&](int r, const QString& label, const QString& initial) {
        grid->addWidget(new QLabel(label, this), r, 0);
        auto* edit = new QLineEdit(initial, this);
        grid->addWidget(edit, r, 1);
        return edit;
    };
    startEdit = row(0, QStringLiteral("Start date: "), DateNow());
    intervalEdit = row(1, QStringLiteral("Interval (days): "), QStringLiteral("7"));
    stepsEdit = row(2, QStringLiteral("Steps: "), QStringLiteral("4"));
    magEdit = row(3, QStringLiteral("Limit mag:"), QStringLiteral("15"));
    altEdit = row(4, QStringLiteral("Limit alt.:"), QStringLiteral("10"));
    twilightCombo = new QComboBox(this);
    // The order matters: fields() passes the index of the chosen entry, not its text, so 0 stands
    // for astronomical, 1 for nautical and 2 for civil twilight.
    twilightCombo->addItems({ QStringLiteral("End of Astronomical twilight"),
        QStringLiteral("End of Nautical twilight"), QStringLiteral("End of Civil twilight") });
    twilightCombo->setStyleSheet(QStringLiteral("selection-color: black"));
    grid->addWidget(twilightCombo, 5, 0, 1, 2);
    phaseCheck = new QCheckBox(QStringLiteral("Phase correction"), this);
    grid->addWidget(phaseCheck, 6, 0, 1, 2);
    forwardCheck = new QCheckBox(QStringLiteral("Forward scaterring"), this);
    grid->addWidget(forwardCheck, 7, 0, 1, 2);
    left->addLayout(grid);
    left->addStretch();

    auto* buttons = new QHBoxLayout;
    ephemButton = new QPushButton(QStringLiteral("Generate ephemeris"), this);
    diagramButton = new QPushButton(QStringLiteral("Plot diagram"), this);
    saveButton = new QPushButton(QStringLiteral("Save ephemeris"), this);
    seasonButton = new QPushButton(QStringLiteral("Season map"), this);
    for (QPushButton* b : { ephemButton, diagramButton, saveButton, seasonButton })
        buttons->addWidget(b);
    buttons->addStretch();
    auto* right = new QVBoxLayout;
    right->addLayout(buttons);
    output = new QPlainTextEdit(this);
    output->setReadOnly(true);
    output->setMinimumSize(600, 450);
    output->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The table is aligned in columns: a fixed-pitch font of the default size.
    QFont fixed(QStringLiteral("monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    fixed.setPointSizeF(DefaultFont().pointSizeF());
    output->setFont(fixed);
    output->setToolTip(QStringLiteral(
        "R.A. in hours and Decl. in degrees; r and D: distances from the Sun and the Earth "
        "in AU; Elong: elongation in degrees; m1: total magnitude.\nBest Time: local time of the "
        "selected location (UT + its GMT offset); A: azimuth in degrees counted from south "
        "through west (0 south, 90 west, 180 north, 270 east); h: altitude in degrees."));
    right->addWidget(output, 1);

    // Passing `this` installs the layout on the planner. The left column keeps its width, while
    // the stretch of 1 gives extra width to the output side.
    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left);
    columns->addLayout(right, 1);

    // The workspace scrolls below the size its layout needs.
    setMinimumSize(minimumSizeHint());

    connect(selectButton, &QPushButton::clicked, this, &Planner::button_click_select);
    connect(ephemButton, &QPushButton::clicked, this, &Planner::button_click_ephem);
    connect(diagramButton, &QPushButton::clicked, this, &Planner::button_click_diagram);
    connect(saveButton, &QPushButton::clicked, this, &Planner::button_click_save);
    connect(seasonButton, &QPushButton::clicked, this, &Planner::button_click_season);
    // Chosen by the user only: filling the list plots nothing.
    connect(cobsCombo, &QComboBox::activated, this, &Planner::onActivatedCobs);

    // Comes last because it needs cobsCombo, and it already asks for fresh observations while the
    // planner is being built.
    fillCobsList();
}

void Planner::fillCobsList()
{
    ServiceFailure failure;
    // A failure does not end the function: it is kept in `failure`, and the list is loaded from
    // the file either way.
    RefreshRecentObservations(QDateTime::currentDateTime(), &failure);
    cobsCombo->clear();
    cobsCombo->addItems(loadcobsfilecom());
    // An empty list says whether COBS has nothing or could not be asked.
    if (!failure.failed())
        cobsCombo->setPlaceholderText(QStringLiteral("No COBS observations in 30 days"));
    else if (failure.kind == ServiceFailure::Kind::Network)
        cobsCombo->setPlaceholderText(failure.service + QStringLiteral(" not reached: no list"));
    else
        cobsCombo->setPlaceholderText(failure.service + QStringLiteral(" failed: no list"));
    // On success the empty string also clears the failure text left by an earlier call.
    cobsCombo->setToolTip(failure.failed() ? FailureSentence(failure) : QString());
}

PlannerFields Planner::fields() const
{
    // Texts are handed over as typed; converting and checking them is left to ReadPlannerFields.
    PlannerFields f;
    f.start = startEdit->text();
    f.interval = intervalEdit->text();
    f.steps = stepsEdit->text();
    f.magLimit = magEdit->text();
    f.altLimit = altEdit->text();
    f.twilight = twilightCombo->currentIndex();
    f.phase = phaseCheck->isChecked();
    f.forward = forwardCheck->isChecked();
    // The settings are asked for on each call, so the planner keeps no location of its own that
    // could go stale. value(0) gives a default value if nothing is selected.
    f.location = ReadSettings().selection.value(0);
    return f;
}

std::optional<PlannerInput> Planner::readFields(PlannerAction action) const
{
    // The action goes along with the fields, so the check can depend on what the input is meant
    // for.
    PlannerInput in = ReadPlannerFields(fields(), action);
    if (!in.ok) {
        InfoDialog(1, in.title, in.message);
        return std::nullopt;
    }
    return in;
}

void Planner::button_click_select()
{
    const std::optional<QString> text = dialogs().getText(QStringLiteral("Select comets"),
        QStringLiteral("Input Comets (e.g. 103P or C/2012 X1) separated by commas, none for all: "),
        selectedComets);
    // No value means the dialog was cancelled and the earlier selection stays. An empty text is a
    // real answer: it replaces the selection and stands for every comet.
    if (text)
        selectedComets = *text;
}

void Planner::button_click_ephem()
{
    const auto in = readFields(PlannerAction::Ephemeris);
    if (!in)
        return;
    const EphemTable table
        = EphemGen(in->site, in->limits, in->interval, in->steps, in->start, selectedComets);
    // The new table replaces the old one in the panel, so a table that should be kept has to be
    // saved before the next is generated.
    output->setPlainText(table.text);
    reportMissing(table.missing);
}

void Planner::button_click_save()
{
    // The table is appended to the chosen file: no question about replacing it.
    const QString path = dialogs().saveFileName(
        QStringLiteral("Save file"), QStringLiteral("./"), QString(), false);
    // An empty path means that no file was chosen.
    if (path.isEmpty())
        return;
    QString error;
    // Writes the panel as it stands: fields changed since the last "Generate ephemeris" have no
    // effect on the saved table.
    if (!appendText(path, output->toPlainText(), &error))
        InfoDialog(1, QStringLiteral("Errors were encountered"),
            QStringLiteral("The ephemeris could not be appended to ") + path + QStringLiteral(": ")
                + error);
}

void Planner::closePlotWindows()
{
    // The casts give the three QPointers one common type for the list. The list holds plain
    // pointers, which stay usable after close() because deletion on close waits for the event
    // loop.
    for (QWidget* w : { static_cast<QWidget*>(quickLook), static_cast<QWidget*>(nightDiagram),
             static_cast<QWidget*>(seasonMap) }) {
        if (w) {
            w->close();
            w->deleteLater();
        }
    }
}

void Planner::button_click_diagram()
{
    const auto in = readFields(PlannerAction::Diagram);
    if (!in)
        return;
    const QDate date = in->start.date();
    const NightTimes night = GenerateTimes(date.year(), date.month(), date.day(), 0,
        in->site.longitude, in->site.latitude, in->site.offset);
    // The diagram runs from sunset to sunrise, so a date without sunset has nothing to draw.
    // Returning here leaves the plot windows that are already open untouched.
    if (!night.sunSets) {
        InfoDialog(0, QStringLiteral("Night diagram"),
            QStringLiteral("No night at %1 on %2/%3/%4")
                .arg(in->siteName)
                .arg(date.year())
                .arg(date.month())
                .arg(date.day()));
        return;
    }
    QStringList missing;
    // Comets without elements are collected in `missing` and named at the end, so they do not stop
    // the others from being plotted.
    const QList<SkyComet> sky = PlotGen(
        in->site, in->limits, in->start, selectedComets, CatalogueSnapshot::Read(), &missing);
    const QList<DiagCurve> curves = DiagPlotList(date.year(), date.month(), date.day(),
        in->site.longitude, in->site.latitude, in->site.offset, night, sky);
    // Closes the light curve and the season map too, not just the previous diagram. It runs after
    // the calculations, so the old plots stay up until the new one is ready.
    closePlotWindows();
    const QString title = QStringLiteral("Night diagram %1 %2%3%4 (limit mag %5)")
                              .arg(in->siteName)
                              .arg(date.year())
                              .arg(date.month())
                              .arg(date.day())
                              .arg(in->magLimitText);
    // Picture and curves must come from the same `night`, or the curves would not match the
    // twilight bands behind them.
    nightDiagram = new NightDiagramWindow(this, title, GenerateDiag(night), curves);
    nightDiagram->show();
    reportMissing(missing);
}

void Planner::button_click_season()
{
    const auto in = readFields(PlannerAction::SeasonMap);
    if (!in)
        return;
    const SeasonMap map
        = SeasonMapFor(in->site, in->limits, in->start, selectedComets, CatalogueSnapshot::Read());
    // With no row to draw, a season map that is already open stays; the missing comets are still
    // reported below.
    if (map.rows.isEmpty()) {
        InfoDialog(0, QStringLiteral("Season map"),
            QStringLiteral("None of the comets passes the limits on the 53 weekly dates from ")
                + in->start.toString(QStringLiteral("yyyy/M/d")) + u'.');
    } else {
        // Replaces the previous season map alone; the light curve and the night diagram stay open,
        // unlike in button_click_diagram.
        if (seasonMap) {
            seasonMap->close();
            seasonMap->deleteLater();
        }
        seasonMap = new SeasonMapWindow(this, in->siteName, map, in->limits);
        seasonMap->show();
    }
    reportMissing(map.missing);
}

void Planner::onActivatedCobs(int index)
{
    const QString designation = cobsCombo->itemText(index);
    // Observations are dated in UT: "now" is UT too.
    const ActualCurve curve = GetActualCurve(designation, QDateTime::currentDateTimeUtc());
    // Both failure cases return before quickLook is touched, so an earlier plot stays as it was
    // and showCurve does not receive a curve without observations.
    if (curve.status == ActualCurve::NoElements) {
        InfoDialog(1, QStringLiteral("Elements not found"),
            QStringLiteral("Elements of comet not found: ") + curve.destig);
        return;
    }
    if (curve.status == ActualCurve::NoObservations) {
        InfoDialog(1, QStringLiteral("Errors were encountered"),
            QStringLiteral("No readable COBS observation of ") + curve.destig
                + QStringLiteral(" in ./config-files/comet-cobs.txt"));
        return;
    }
    // The window deletes itself when the user closes it, which sets the QPointer to null; then a
    // new one is made. A window still open is reused and refilled.
    if (!quickLook)
        quickLook = new QuickLookWindow(this);
    quickLook->showCurve(curve);
    quickLook->show();
    // A reused window may be hidden behind others, and show() alone would not bring it forward.
    quickLook->raise();
}

ScrollPlanner::ScrollPlanner(QWidget* parent)
    : QScrollArea(parent)
    , w(new Planner)
{
    // The scroll area takes ownership of the planner, which was created without a parent, so `w`
    // must not be deleted separately.
    setWidget(w);
}
