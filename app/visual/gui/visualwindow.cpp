/*
 * Turns a comet, a date and a time into a star chart, takes measurements and star picks from it,
 * and reduces them to an observation record. Date and time edits pass through onDateTime() and
 * MapInit() to MapPlot(), which drops the old picks and draws the new chart; right clicks then
 * fill `coma`, `tail_lst` or `picks`. An empty `header` stands for "no chart" and blocks clicks
 * and processing. `uidate` and `uitime` hold the chart's moment, which must still match the fields
 * when button_click_calc() builds the record and its journal entry.
 */
#include "visual/gui/visualwindow.h"

#include "catalogue/cataloguefiles.h"
#include "common/dialogs.h"
#include "common/gui/clickable.h"
#include "common/gui/fonts.h"
#include "common/numtext.h"
#include "common/servicefailure.h"
#include "common/verdictmessage.h"
#include "config/assistantsettings.h"
#include "config/settingsfile.h"
#include "config/sitelocation.h"
#include "ephemeris/ephem.h"
#include "imaging/skycoords.h"
#include "journal/rereduce.h"
#include "observation/cometcheck.h"
#include "observation/compstarrules.h"
#include "observation/gui/infolabels.h"
#include "observation/gui/obsoutput.h"
#include "observation/gui/stardialog.h"
#include "observation/gui/suggestlist.h"
#include "observation/obscheck.h"
#include "observation/plotrecord.h"
#include "observation/reduction.h"
#include "observation/sitecircumstances.h"
#include "observation/visualrecord.h"
#include "visual/gui/mapdialog.h"
#include "visual/gui/vismapdialog.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace {

// Gives 20 entries: "No DC", then a plain and a slashed form of each digit from 0 to 8, then "9 "
// alone. Plain digits carry a trailing space so that each digit entry has two characters. Digit d
// is at index 1 + 2d, so "5 " is entry 11 and "5/" entry 12.
QStringList condensationItems()
{
    QStringList items { QStringLiteral("No DC") };
    for (int d = 0; d <= 8; ++d)
        items << QString::number(d) + QLatin1Char(' ') << QString::number(d) + QLatin1Char('/');
    items << QStringLiteral("9 ");
    return items;
}

} // namespace

Visual::Visual(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("OLVEK - Visual observation"));
    setFont(DefaultFont());
    auto* top = new QHBoxLayout(this);

    // Left column.
    auto* left = new QVBoxLayout;
    newObsButton = new QPushButton(QStringLiteral("New observation"), this);
    left->addWidget(newObsButton);
    auto* grid = new QGridLayout;
    auto addRow = [&](int row, QWidget* label, QWidget* input) {
        grid->addWidget(label, row, 0);
        grid->addWidget(input, row, 1);
    };
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    nameEdit = new QLineEdit(this);
    // The name is changed only by button_click_new(), which accepts a comet after finding its
    // elements; typing here would get past that check.
    nameEdit->setReadOnly(true);
    dateEdit = new QLineEdit(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")), this);
    timeEdit = new QLineEdit(this);
    methodCombo = new QComboBox(this);
    methodCombo->addItems(
        { QStringLiteral("Morris"), QStringLiteral("Sidgwick"), QStringLiteral("Bobrovnikoff") });
    comaEdit = new QLineEdit(this);
    dcCombo = new QComboBox(this);
    dcCombo->addItems(condensationItems());
    tailEdit = new QLineEdit(this);
    paEdit = new QLineEdit(this);
    mapButton = new QPushButton(QStringLiteral("Map parameters"), this);
    measureCombo = new QComboBox(this);
    // These texts are also values: chartPressed() compares them and VisMeasure returns them, so a
    // changed wording must be changed in all three places.
    measureCombo->addItems({ QStringLiteral("Measure Coma"), QStringLiteral("Measure Tail"),
        QStringLiteral("Measure Stars") });
    refButton = new QPushButton(QStringLiteral("Reference stars"), this);
    obsTypeCombo = new QComboBox(this);
    obsTypeCombo->addItems(
        { QStringLiteral("Positive"), QStringLiteral("Uncertain"), QStringLiteral("Negative") });
    processButton = new QPushButton(QStringLiteral("Process obs."), this);
    extinctionCombo = new QComboBox(this);
    // The entry without extinction comes first, so the reset to index 0 for a new observation
    // turns extinction off.
    extinctionCombo->addItems({ QString::fromLatin1(kNoExtinction), QStringLiteral("Winter"),
        QStringLiteral("Spring/Autumn"), QStringLiteral("Summer") });
    commentBox = new QTextEdit(this);
    commentBox->setAcceptRichText(false);
    commentBox->setPlainText(QStringLiteral("Comment"));
    commentBox->setMaximumHeight(3 * newObsButton->sizeHint().height());
    addRow(0, label("Comet name"), nameEdit);
    addRow(1, label("Date YYYY/MM/DD"), dateEdit);
    addRow(2, label("Time HH:MM (UT)"), timeEdit);
    addRow(3, label("Estimate method"), methodCombo);
    addRow(4, label("Coma diameter (')"), comaEdit);
    addRow(5, label("Degree of condensation"), dcCombo);
    addRow(6, label("Tail length (\u00b0)"), tailEdit);
    addRow(7, label("Position angle(\u00b0)"), paEdit);
    addRow(8, mapButton, measureCombo);
    addRow(9, refButton, obsTypeCombo);
    addRow(10, processButton, extinctionCombo);
    grid->addWidget(commentBox, 11, 0, 2, 2);
    left->addLayout(grid);
    left->addStretch(1);
    top->addLayout(left);

    // Right column: toolbar and canvas, then the information labels.
    auto* right = new QVBoxLayout;
    map = new VisMapDialog(this);
    right->addWidget(map, 1);
    infoLabels = new InfoLabels(newObsButton->sizeHint(), this);
    right->addWidget(infoLabels);
    top->addLayout(right, 1);
    suggestList = new SuggestList(this);
    suggestList->setFixedWidth(360);
    top->addWidget(suggestList);

    connect(newObsButton, &QPushButton::clicked, this, &Visual::button_click_new);
    connect(clickable(dateEdit), &ClickFilter::clicked, this, &Visual::onDateTime);
    connect(clickable(timeEdit), &ClickFilter::clicked, this, &Visual::onDateTime);
    // editingFinished comes on Enter or when the focus leaves. Padding goes first, so that the
    // check and the chart see the padded texts. setText() does not emit this signal, so the
    // padding cannot start the handler again.
    for (QLineEdit* edit : { dateEdit, timeEdit })
        connect(edit, &QLineEdit::editingFinished, this, [this] {
            padDateTime();
            onDateTime();
        });
    connect(mapButton, &QPushButton::clicked, this, &Visual::button_click_mapp);
    connect(refButton, &QPushButton::clicked, this, &Visual::button_click_stars);
    connect(processButton, &QPushButton::clicked, this, &Visual::button_click_calc);
    connect(map->events, &PlotEvents::mousePressed, this, &Visual::chartPressed);
    // The altitude rule applies only with an extinction season.
    connect(extinctionCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (!header.isEmpty()) {
            refreshSuggestions();
            map->redraw();
        }
    });
    // The flag works together with the modifiers of the mouse event: pickStar() removes a pick
    // when either of them reports Shift.
    connect(map->events, &PlotEvents::keyPressed, this, [this](int key) {
        if (key == Qt::Key_Shift)
            shift_is_held = true;
    });
    connect(map->events, &PlotEvents::keyReleased, this, [this](int key) {
        if (key == Qt::Key_Shift)
            shift_is_held = false;
    });
    // The middle of the 2048 x 1536 chart stands in for the comet until MapPlot() has computed its
    // place.
    tail_lst = { QPointF(1024, 768) };
}

// Seventeen significant digits tell any two different doubles apart, so equal positions give equal
// keys and others do not collide. The position (100.5, 200.25) gives "star 100.5,200.25". The
// prefix keeps these keys apart from "coma".
QString Visual::markKey(QPointF p)
{
    return QStringLiteral("star %1,%2").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17);
}

void Visual::button_click_new()
{
    // The settings are read again at each use, so the prompt names the site and instruments
    // selected now.
    const SettingsData s = ReadSettings();
    const QString label = QStringLiteral("Measure for location: ") + s.selection.value(0).value(0)
        + QStringLiteral("\nTelescope: ") + s.selection.value(1).value(0)
        + QStringLiteral("\nEyepiece: ") + s.selection.value(2).value(0)
        + QStringLiteral("\n\nInput comet short name (e.g. 103P or C/2012 X1):");
    const auto answer = dialogs().getText(QStringLiteral("New visual observation"), label, {});
    if (!answer)
        return;
    const QString comet = answer->trimmed();
    if (comet.isEmpty())
        return;
    // Up to here nothing has been changed: cancelling, a blank name or a comet without elements
    // leaves the current observation as it was.
    if (!CometHasElements(comet))
        return;
    nameEdit->setText(comet);
    for (QLineEdit* e : { timeEdit, comaEdit, tailEdit, paEdit })
        e->clear();
    for (QComboBox* c : { methodCombo, dcCombo, measureCombo, obsTypeCombo, extinctionCombo })
        c->setCurrentIndex(0);
    commentBox->setPlainText(QStringLiteral("Comment"));
    // Everything tied to the previous comet's chart goes together. The empty header makes
    // chartPressed() and button_click_calc() refuse until a chart is made, and the empty
    // parameters stop button_click_mapp() if none can be made.
    picks.clear();
    mapparam.clear();
    vizdata = ChartRows {};
    header = FitsHeader {};
    pickable.clear();
    supplementary.clear();
    newObsButton->nextInFocusChain()->setFocus();
}

// A text that needs no padding is left alone, because setText() would move the cursor and clear
// the undo history.
void Visual::padDateTime()
{
    // "2020/7/20" and "9:07" are taken, written as the record needs them;
    // only when the field is left, never in the middle of typing.
    if (const QString d = PaddedDateText(dateEdit->text()); d != dateEdit->text())
        dateEdit->setText(d);
    if (const QString t = PaddedTimeText(timeEdit->text()); t != timeEdit->text())
        timeEdit->setText(t);
}

// Runs on a click into either field, after editing, and before the map dialog. A coma measurement
// with just its first point is dropped even when the chart itself is kept.
void Visual::onDateTime()
{
    if (!DateTimeCheck(nameEdit->text(), dateEdit->text(), timeEdit->text()))
        return;
    coma.clear();
    MapInit();
}

// The circumstances are refreshed on each call, while the chart is rebuilt only when it is
// outdated. A failure on the way returns before `uidate` and `uitime` are set, so the fields are
// not taken for the chart's moment.
void Visual::MapInit()
{
    const QString comet = nameEdit->text(), date = dateEdit->text(), time = timeEdit->text();
    const SettingsData s = ReadSettings();
    const SiteLocation site = SelectedSite(s);
    if (!site.error.isEmpty()) {
        InfoDialog(1, QStringLiteral("Input error"), site.error);
        return;
    }
    SkyPlace j2000 {};
    const auto circumstances = CircumstancesAt(site, comet, date, time, &j2000);
    if (!circumstances)
        return;
    const ObsCircumstances& c = *circumstances;
    infoLabels->showCircumstances(c);
    // Must be set before MapPlot(), whose call to refreshSuggestions() reads it.
    cometAlt = c.comet.alt;

    if (ChartOutdated(mapparam, comet, date, time, uidate, uitime)) {
        const ChartFieldResult field = ChartField(s.selection.value(1), s.selection.value(2));
        if (!field.ok()) {
            InfoDialog(1, QStringLiteral("Input error"), field.error);
            return;
        }
        // A position that is not finite is stopped before `mapparam` changes, so the chart on the
        // screen keeps the parameters it was drawn from.
        if (!std::isfinite(j2000.ra) || !std::isfinite(j2000.de)) {
            InfoDialog(1, QStringLiteral("Elements not found"),
                QStringLiteral("No position of comet ") + comet + QStringLiteral(" for the chart"));
            return;
        }
        // The choices follow one another: the comet's magnitude sets the limit, and the limit sets
        // the catalogue.
        const QString limit = ChartLimit(c.comet.mag);
        mapparam = NewMapParams(
            j2000.ra, j2000.de, field.field, limit, ChartCatalogue(limit.toDouble()), comet);
        MapPlot();
    }
    // Processing compares the fields with this pair. It is also set when the chart was still
    // current, so it then takes over the fields as they are now.
    uidate = date;
    uitime = time;
}

// Draws from `mapparam` as it stands, whether MapInit() computed it or the user edited it. Picks
// and measured points are positions on the old chart and mean nothing on the new one, so they are
// cleared before the header changes.
void Visual::MapPlot()
{
    map->starcirc.clear(); // pick circles and the coma circle
    picks.clear();
    coma.clear();
    VisMapDialog::setPoints(map->pt_plot, {});
    VisMapDialog::setPoints(map->tpt_plot, {});

    // The rows from the last chart go in as a cache and the updated ones come back in the result,
    // to be handed in again next time. Header, stars and dots are taken from the same result so
    // that they belong together.
    const ChartMap chart = GenerateMap(mapparam, vizdata);
    header = chart.header;
    pickable = chart.pickable;
    supplementary = chart.supplementary;
    vizdata = chart.cache;

    const ChartPoint comet = GetComaXY(header, mapparam);
    VisMapDialog::setPoints(map->com_point, { QPointF(comet.x, comet.y) });
    // The first item is the comet's place from here on: the tail is measured from it and the coma
    // circle is centred on it.
    tail_lst = { QPointF(comet.x, comet.y) };
    map->setScaleBar(ChartScaleBar(mapparam.value(MapField).toDouble()));
    map->setLimitText(QStringLiteral("Limit mag.: ") + mapparam.value(MapLimit));

    const double limit = mapparam.value(MapLimit).toDouble();
    QList<StarDiscs::Disc> discs;
    // When there are supplementary dots, they alone are drawn. Picking and suggestions still work
    // on `pickable`, so a drawn disc need not be a star that can be picked.
    if (!supplementary.isEmpty())
        for (const ChartDot& d : std::as_const(supplementary))
            discs.append({ d.x, d.y, DiscRadius(limit, d.mag) });
    else
        for (const ChartStar& s : std::as_const(pickable))
            discs.append({ s.x, s.y, DiscRadius(limit, s.mag) });
    map->circle->setDiscs(discs);
    // Has to come before refreshSuggestions(), which scores the stars against this magnitude and
    // shows it in the list.
    expectedMag = ExpectedCometMag(nameEdit->text(), dateEdit->text(), timeEdit->text());
    map->setExpectedText(ExpectedMagText(expectedMag));
    refreshSuggestions();
    // Returns to the whole chart, so a zoom made on the previous one does not carry over.
    map->resetView();
    map->redraw();
    // A chart without its stars says why.
    ReportFailure(chart.cache.failure);
}

// Scores the pickable stars and passes the result to the chart labels and the side list. It does
// not repaint the chart; both callers do that afterwards.
void Visual::refreshSuggestions()
{
    const SiteLocation site = SelectedSite(ReadSettings());
    ChartSuggestInput in;
    // A missing magnitude travels as NaN, because 0 would be a real and very bright value.
    in.cometMag = expectedMag.value_or(std::numeric_limits<double>::quiet_NaN());
    in.comet = GetComaXY(header, mapparam);
    in.extinction = extinctionCombo->currentText() != QLatin1String(kNoExtinction);
    in.cometAlt = cometAlt;
    in.date = dateEdit->text();
    in.time = timeEdit->text();
    in.longitude = site.lon;
    in.latitude = site.lat;
    in.count = SuggestPickCount();
    suggestions = SuggestChartStars(pickable, mapparam.value(MapCatalogue), header, in);

    QStringList labels, names;
    // Facts, scores, labels and names share the index of `pickable`, so the indices returned by
    // suggested() and redInRange() address all of them. A star with V 9.456 and B-V 0.6 is named
    // with "(V 9.46, B-V 0.60)", and one without a colour with "n/a".
    for (qsizetype i = 0; i < pickable.size(); ++i) {
        const VisualStarFacts& f = suggestions.facts[i];
        labels << MagLabel(f.mag);
        names << pickable[i].designation
                + QStringLiteral(" (V %1, B-V %2)")
                      .arg(QString::number(f.mag, 'f', 2),
                          f.bv ? QString::number(*f.bv, 'f', 2) : QStringLiteral("n/a"));
    }
    // Labels in green (suggested) and red (red stars): apart from the white
    // star discs, and dark enough (grey value below half) never to pass for
    // a disc.
    QList<VisMapDialog::StarLabel> marks;
    // The summary's "; " separators become line breaks, so that the tooltip shows one part per
    // line under the star's name.
    for (int i : suggestions.suggested())
        marks.append({ pickable[i].x, pickable[i].y, labels[i], QColor(0, 230, 0),
            names[i] + QLatin1Char('\n')
                + suggestions.scores[i].summary().replace(
                    QStringLiteral("; "), QStringLiteral("\n")) });
    const QList<int> red = suggestions.redInRange();
    for (int i : red)
        marks.append({ pickable[i].x, pickable[i].y, labels[i], QColor(230, 60, 60),
            names[i] + QStringLiteral("\nred star: not suggested\n")
                + suggestions.scores[i].summary().replace(
                    QStringLiteral("; "), QStringLiteral("\n")) });
    map->setStarLabels(marks);
    suggestList->showScores(ExpectedMagText(expectedMag), suggestions.scores, labels, names, red);
}

void Visual::button_click_mapp()
{
    // Brings the chart up to date first, so the dialog opens with the parameters of the current
    // date and time. If they are still empty, no chart could be made and there is nothing to edit.
    onDateTime();
    if (mapparam.isEmpty())
        return;
    MapDialog dialog(mapparam, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    mapparam = dialog.output;
    // The dialog returns seven texts, so the comet's name is put back as the eighth. MapPlot() is
    // then called directly, as going through MapInit() could replace the edited values with
    // computed ones.
    mapparam << nameEdit->text();
    MapPlot();
}

// Takes right clicks on an existing chart, edges included. The bounds test is written as a negated
// "inside", so a NaN coordinate is refused too. A measure that is neither coma nor tail means
// picking a star.
void Visual::chartPressed(
    double x, double y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (button != Qt::RightButton || header.isEmpty())
        return;
    // The padding around the chart is no part of the sky.
    if (!(x >= 0.0 && x <= kChartWidth && y >= 0.0 && y <= kChartHeight))
        return;
    const QString measure = measureCombo->currentText();
    if (measure == QLatin1String("Measure Coma"))
        measureComa(QPointF(x, y));
    else if (measure == QLatin1String("Measure Tail"))
        measureTail(QPointF(x, y));
    else
        pickStar(QPointF(x, y), shift_is_held || modifiers.testFlag(Qt::ShiftModifier));
}

void Visual::measureComa(QPointF p)
{
    // The points are shown after each click, but only the step reported as Second completes a
    // measurement. Any other step removes the old circle and waits for another click.
    const ComaMeasure::Step step = coma.add(p);
    VisMapDialog::setPoints(map->pt_plot, coma.points());
    if (step != ComaMeasure::Step::Second) {
        map->starcirc.remove(QStringLiteral("coma")); // a new measurement
        map->redraw();
        return;
    }
    const auto size = ComaFromPoints(header, coma.points()[0], coma.points()[1]);
    if (size) {
        // The clicks give the size alone; the circle is drawn around the comet's computed place,
        // not around the middle of the two points.
        const QPointF c = tail_lst.value(0, QPointF(1024, 768));
        map->starcirc.addCircle(QStringLiteral("coma"), c.x(), c.y(), size->radius, Qt::red, 1.0);
        comaEdit->setText(PlainNumber(size->arcmin));
    }
    // Requested before the dialog opens: exec() does not return until it closes, and the queued
    // replot runs in its event loop, so the result is visible behind it.
    map->redraw();
    askNextMeasure(VisMeasure::After::Coma);
}

// One click is enough, as the comet's place is the other end. That place is read out and put back
// as the first item, so a repeated click replaces the tail's end and never its start.
void Visual::measureTail(QPointF p)
{
    const QPointF comet = tail_lst.value(0, QPointF(1024, 768));
    tail_lst = { comet, p };
    VisMapDialog::setPoints(map->tpt_plot, tail_lst);
    if (const auto tail = TailFromPoints(header, comet, p)) {
        tailEdit->setText(PlainNumber(tail->degrees));
        paEdit->setText(QString::number(tail->pa));
    }
    map->redraw();
    askNextMeasure(VisMeasure::After::Tail);
}

void Visual::pickStar(QPointF p, bool unpick)
{
    const int i = NearestChartStar(pickable, p.x(), p.y());
    const auto noStar = [] {
        InfoDialog(1, QStringLiteral("No star found"),
            QStringLiteral("No star found or no APASS data available for this star"));
    };
    if (i < 0) {
        noStar();
        return;
    }
    const ChartStar star = pickable[i];
    // The star's own position, not the click's, identifies the pick, so different clicks near one
    // star lead to the same record and the same circle key.
    const QPointF at(star.x, star.y);
    if (unpick) {
        // The circle goes only if a pick was really removed, so Shift with a click on an unpicked
        // star changes nothing.
        if (picks.removeAt(at) > 0) {
            map->starcirc.remove(markKey(at));
            map->redraw();
        }
        return;
    }
    const auto answer
        = dialogs().getText(QStringLiteral("Input star"), QStringLiteral("Argelander degree:"), {});
    // Cancelling or leaving the degree blank gives up quietly, while a text that cannot be read as
    // a degree brings a message.
    if (!answer || answer->trimmed().isEmpty())
        return;
    const auto degree = ReadDegree(*answer);
    if (!degree) {
        noStar();
        return;
    }
    const SiteLocation site = SelectedSite(ReadSettings());
    if (!site.error.isEmpty()) {
        InfoDialog(1, QStringLiteral("Input error"), site.error);
        return;
    }
    // The altitude at the chart's date and time ("Process obs." refuses
    // fields that differ from them).
    const auto alt = PickAltitude(header, star.x, star.y, uidate, uitime, site.lon, site.lat);
    if (!alt) {
        InfoDialog(1, QStringLiteral("Input error"),
            QStringLiteral("No altitude for star ") + star.designation);
        return;
    }
    // Record and circle are added together and only after every check has passed, so a refused
    // star leaves neither behind. Removal rebuilds the key from the same position.
    picks.add(PickRecord(star, *degree, *alt), at);
    map->starcirc.addCircle(markKey(at), star.x, star.y, 20, Qt::red, 1.0);
    map->redraw();
}

void Visual::askNextMeasure(VisMeasure::After after)
{
    VisMeasure dialog(after, this);
    dialog.exec();
    // setCurrentText() on a list that cannot be edited selects the entry with exactly this text.
    // Closing the dialog by its frame gives an empty text and keeps the present measure.
    if (!dialog.measure.isEmpty())
        measureCombo->setCurrentText(dialog.measure);
}

void Visual::button_click_stars()
{
    const SiteLocation site = SelectedSite(ReadSettings());
    if (!site.error.isEmpty()) {
        InfoDialog(1, QStringLiteral("Input error"), site.error);
        return;
    }
    // The dialog works from this copy, so the picks stay as they are while it is open.
    const RefStars before = picks.refstars();
    StarDialog dialog(QString(), int(before.size()), nameEdit->text(), dateEdit->text(),
        timeEdit->text(), extinctionCombo->currentText(), site.lon, site.lat, site.elev, before,
        this);
    // The return value is not looked at: the dialog's result replaces the picks however it was
    // closed.
    dialog.exec();
    // "Clear all stars" leaves no circle; otherwise the records keep their
    // stars (the dialog keeps their number and order).
    picks.replace(dialog.result());
    drawPickCircles();
    map->redraw();
}

// Rebuilds the pick circles from the positions in `picks` and leaves the coma circle alone. Keys
// are collected first and removed in a second loop, because removing during the walk could
// invalidate the iterator. A record whose position is not finite has no place on the chart and
// gets no circle.
void Visual::drawPickCircles()
{
    QList<QString> stale;
    for (auto it = map->starcirc.items().cbegin(); it != map->starcirc.items().cend(); ++it)
        if (it.key() != QLatin1String("coma"))
            stale << it.key();
    for (const QString& key : stale)
        map->starcirc.remove(key);
    for (const QPointF& p : picks.positions())
        if (std::isfinite(p.x()))
            map->starcirc.addCircle(markKey(p), p.x(), p.y(), 20, Qt::red, 1.0);
}

// Works as a chain of checks in which a failure returns before any result is stored, so a refused
// attempt keeps the last record, the journal and the picks as they were. A valid chain ends in the
// journal entry and the output dialog.
void Visual::button_click_calc()
{
    const QString comet = nameEdit->text(), date = dateEdit->text(), time = timeEdit->text();
    // The picks' altitudes were computed for the chart's moment, so a valid date that differs from
    // it is refused as well.
    if (!DateTimeCheck(comet, date, time) || date != uidate || time != uitime || header.isEmpty()) {
        InfoDialog(1, QStringLiteral("Input error"),
            QStringLiteral("Date and time must be a real date and time of the chart: make the "
                           "chart for ")
                + date + QLatin1Char(' ') + time + QStringLiteral(" first"));
        return;
    }
    const SettingsData s = ReadSettings();
    const CheckVerdict cal
        = showdialogCal(picks.refstars(), comaEdit->text(), tailEdit->text(), paEdit->text());
    if (cal.critical) {
        ShowVerdictErrors(cal);
        return;
    }
    if (const QString e = ObsFieldError(comaEdit->text(), tailEdit->text(), paEdit->text());
        !e.isEmpty()) {
        InfoDialog(1, QStringLiteral("Input error"), e);
        return;
    }
    const SiteLocation site = SelectedSite(s);
    if (!site.error.isEmpty()) {
        InfoDialog(1, QStringLiteral("Input error"), site.error);
        return;
    }
    const auto circumstances = CircumstancesAt(site, comet, date, time);
    if (!circumstances)
        return;
    const ObsCircumstances& c = *circumstances;
    // Rounded once and then used for the checks, the reduction and the record, so all three agree:
    // 34.567 becomes 34.57. The local name hides the member, which keeps the unrounded value for
    // the suggestions.
    const double cometAlt = RoundHalfAway(c.comet.alt, 2);
    const QString extinction = extinctionCombo->currentText();
    const VisualReduction red = ProcessObs(picks.refstars(), extinction, cometAlt, site.elev);
    if (!red.ok()) {
        InfoDialog(1, QStringLiteral("Input error"), red.error);
        return;
    }
    const CheckVerdict out = showdialogOut(
        cometAlt, red.mag, c.moonAlt, c.moonIllum, c.sunAlt, red.slope, 0.0, extinction, red.x);
    if (out.critical) {
        ShowVerdictErrors(out);
        return;
    }
    // Warnings are shown but do not stop the processing; a critical verdict has already returned
    // above.
    if (out.warning)
        ShowVerdictWarnings(out);

    // The texts go in as they stand in the fields, and the instruments and observer come from the
    // settings read at the start, so one set of settings serves the whole record.
    VisualObsInput in;
    in.comet = comet;
    in.date = date;
    in.time = time;
    in.coma = comaEdit->text();
    in.tail = tailEdit->text();
    in.pa = paEdit->text();
    in.dc = dcCombo->currentText();
    in.method = methodCombo->currentText();
    in.obsType = obsTypeCombo->currentText();
    in.catalogue = mapparam.value(MapCatalogue);
    in.telescope = s.selection.value(1);
    in.eyepiece = s.selection.value(2);
    in.obscode = s.observer.value(0);
    in.comment = commentBox->toPlainText();
    in.name = c.comet.name;
    in.cometAlt = cometAlt;
    in.reduction = red;
    const VisualRecord record = BuildVisualRecord(in);
    if (!record.ok()) {
        InfoDialog(1, QStringLiteral("Input error"), record.error);
        return;
    }
    // Set once the record is valid. showOutput() reads these members, so they have to be complete
    // before it is called.
    lastRecord = record.build.record;
    lastReadable = ReadableWithObserver(
        record.build.summary, s.observer.value(1), s.observer.value(2), site.name);
    lastReduction = red;
    lastTitle = PlotTitle(comet, date, time, s.observer.value(0));

    VisualJournalInput kept;
    // The journal keeps the inputs, site and circumstances beside the finished texts, so the entry
    // holds what the reduction was made from.
    kept.obs = in;
    kept.extinction = extinction;
    kept.site = site;
    kept.observer = s.observer;
    kept.circumstances = c;
    const RefStars& refs = picks.refstars();
    for (qsizetype i = 0; i < refs.size(); ++i) {
        JournalStar star;
        star.ref = refs[i];
        star.catalogue = in.catalogue;
        // Positions run parallel to the reference stars. A missing one is replaced by NaN, and
        // such a star is kept without sky coordinates being assigned, as is one that cannot be
        // converted through the header.
        const QPointF at = picks.positions().value(i, QPointF(NAN, NAN));
        if (std::isfinite(at.x()))
            if (const auto sky = PixToWorld(header, at.x(), at.y())) {
                star.ra = sky->ra;
                star.de = sky->de;
            }
        kept.stars << star;
    }
    kept.record = lastRecord;
    kept.readable = lastReadable;
    // The entry must be in the journal before the output dialog opens, because that dialog's
    // handler marks the last entry as submitted.
    journal.keep(VisualEntry(kept));
    showOutput(s.observer.value(0));
}

void Visual::showOutput(const QString& obscode)
{
    PlotRecord plot;
    plot.x = lastReduction.x;
    plot.y = lastReduction.y;
    plot.lineX = lastReduction.lineX;
    plot.lineY = lastReduction.lineY;
    plot.mag = lastReduction.mag;
    plot.title = lastTitle;
    ObsOutput dialog(lastRecord, lastReadable, obscode, plot, {}, this);
    // The handler runs while exec() below is active, so the last journal entry is still the one
    // kept just before this call.
    dialog.setAppendedHandler([this] { journal.markLastSubmitted(); });
    dialog.exec();
}
