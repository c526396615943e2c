// The visual workspace with a fake VizieR that answers generated Tycho-2
// rows round the requested centre: chart, picks, coma, tail, "Process obs."
// and the record line, checked column by column against one built here by
// hand; the chart's dialogs; un-picking; pictures of the workspace.
#include "common/numtext.h"
#include "common/version.h"
#include "imaging/skycoords.h"
#include "journal/journal.h"
#include "journal/rereduce.h"
#include "observation/compstarrules.h"
#include "observation/gui/infolabels.h"
#include "observation/gui/obsoutput.h"
#include "observation/gui/stardialog.h"
#include "observation/gui/suggestlist.h"
#include "observation/reduction.h"
#include "orbcore/orbcore.h"
#include "support/fakeserver.h"
#include "support/modalwatch.h"
#include "support/scripteddialogs.h"
#include "support/vizieranswers.h"
#include "support/widgetclicks.h"
#include "support/workdir.h"
#include "visual/gui/mapdialog.h"
#include "visual/gui/scrollvisual.h"
#include "visual/gui/vismapdialog.h"
#include "visual/gui/vismeasure.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <cmath>

class TestVisualWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layoutAndStartTexts();
    void wholeObservationOfNeowise();
    void dateAndTimeFields_data();
    void dateAndTimeFields();
    void newObservationRefusesUnknownComet();
    void unpickWithShift();
    void unpickAfterStarDialogEdit();
    void noStarNearTheClick();
    void thirdComaClickStartsAgain();
    void mapParametersDialog();
    void mapParametersRedrawChart();
    void equipmentErrorGivesNoChart();
    void chartWithoutTheCatalogueServiceSaysWhy_data();
    void chartWithoutTheCatalogueServiceSaysWhy();
    void clicksWithoutAChartDoNothing();
    void clicksOutsideTheChartDoNothing();
    void squarePixelsAndDiscsThatGrowWithZoom();
    void newObservationStartsAfresh();
    void processRefusals_data();
    void processRefusals();
    void suggestionsLabelledWithReasons();
    void unusableJournalLeavesTheWorkflow_data();
    void unusableJournalLeavesTheWorkflow();

private:
    TempWorkDir* work_ = nullptr;
    ScriptedDialogs* shown_ = nullptr;
    FakeServer* server_ = nullptr;
};

namespace {

const QString kShots = QStringLiteral("visualchart/");

// Chart positions (1-degree-wide charts scale them) and magnitudes of the
// named stars of every generated answer; the designations are TYC 101-1-1 ...
struct NamedStar {
    double x, y, mag, bt;
};
const NamedStar kNamed[] = {
    { 700, 500, 3.5, 4.0 },
    { 1300, 600, 4.6, 5.3 },
    { 900, 1000, 5.2, 5.5 },
    { 1600, 1200, 4.9, 5.0 },
};

// A Tycho-2 answer for the box of the request: the named stars at their
// chart positions and 40 fainter ones spread over the chart, away from them.
QByteArray tychoAnswer(const QString& query)
{
    QList<TychoStar> stars;
    int n = 101;
    for (const NamedStar& s : kNamed)
        stars << TychoStar { s.x, s.y, s.mag, s.bt, n++ };
    for (int i = 0; i < 40; ++i)
        stars << TychoStar { 80.0 + (i % 8) * 260, 60.0 + (i / 8) * 300, 5.5 + 0.01 * i, 6.0,
            200 + i };
    return VizierTycho(RequestChart(query), stars);
}

void writeConfig(const TempWorkDir& work, const QString& telescope, const QString& eyepiece)
{
    work.write("config-files/settings.dat",
        ("NOV01;Ivan;Novak\n5;2;1;60000;3;2;7;100;0;0;0;0;0\nLjubljana;14.5;46.05;300;1\n"
            + telescope + "\n" + eyepiece + "\n;;;;;;;;\n")
            .toUtf8());
    work.write("config-files/Elements.txt", readTestData("records/Elements.txt"));
    work.write("config-files/CustomElements.dat", "");
}

// Right mouse button on the chart at chart position (x, y).
void rightClick(Visual& w, double x, double y, Qt::KeyboardModifiers mods = {})
{
    RightClickAt(w.map->canvas, x, y, mods);
}

// The chart position the canvas reports for a click at (x, y): clicks land
// on whole screen pixels.
QPointF clickedAt(Visual& w, double x, double y)
{
    QCustomPlot* c = w.map->canvas;
    return { c->xAxis->pixelToCoord(qRound(c->xAxis->coordToPixel(x))),
        c->yAxis->pixelToCoord(qRound(c->yAxis->coordToPixel(y))) };
}

// Scale of a chart `field` degrees wide: named positions are given for 1
// degree and are the same chart pixels at every field.
void startObservation(ScriptedDialogs& shown, Visual& w, const QString& date, const QString& time)
{
    shown.textAnswers.push_back("  C/2020 F3 ");
    QTest::mouseClick(w.newObsButton, Qt::LeftButton);
    QCOMPARE(w.nameEdit->text(), QString("C/2020 F3"));
    w.dateEdit->setText(date);
    w.timeEdit->clear();
    QTest::keyClicks(w.timeEdit, time);
}

void pick(ScriptedDialogs& shown, Visual& w, int named, const QString& degree)
{
    shown.textAnswers.push_back(degree);
    rightClick(w, kNamed[named].x, kNamed[named].y);
}

} // namespace

void TestVisualWindow::init()
{
    work_ = new TempWorkDir;
    shown_ = new ScriptedDialogs;
    server_ = new FakeServer;
    server_->setHandler("/viz-bin/asu-txt", [](const QString& query) {
        FakeAnswer a;
        a.body = tychoAnswer(query);
        return a;
    });
    PointServicesAt(*server_);
    writeConfig(*work_, "Newton;L;200;1000;;", "Plossl 26;26;52");
}

void TestVisualWindow::cleanup()
{
    delete server_;
    delete shown_;
    delete work_;
}

void TestVisualWindow::layoutAndStartTexts()
{
    ScrollVisual scroll;
    Visual& w = *scroll.w;
    QCOMPARE(w.windowTitle(), QString("OLVEK - Visual observation"));
    QCOMPARE(w.dateEdit->text(), QDate::currentDate().toString("yyyy/MM/dd"));
    QVERIFY(w.nameEdit->isReadOnly());
    QCOMPARE(w.dcCombo->count(), 20);
    QCOMPARE(w.dcCombo->itemText(0), QString("No DC"));
    QCOMPARE(w.dcCombo->itemText(1), QString("0 "));
    QCOMPARE(w.dcCombo->itemText(2), QString("0/"));
    QCOMPARE(w.dcCombo->itemText(19), QString("9 "));
    QCOMPARE(w.extinctionCombo->itemText(2), QString("Spring/Autumn"));
    QCOMPARE(w.commentBox->toPlainText(), QString("Comment"));
    QStringList labels;
    for (QLabel* l : w.infoLabels->labels)
        labels << l->text();
    QCOMPARE(labels,
        (QStringList { "Dist.(AU)= ", "r(AU)= ", "Alt.(\u00b0)= ", "Sun alt.(\u00b0)= ",
            "Moon alt.(\u00b0)= " }));
    QStringList tools;
    for (QAction* a : w.map->toolbar->actions())
        tools << a->text();
    QCOMPARE(tools, (QStringList { "Home", "Pan", "Zoom", "Save" }));
    QCOMPARE(w.map->canvas->focusPolicy(), Qt::ClickFocus);
    QVERIFY(w.map->canvas->yAxis->rangeReversed());
}

// C/2020 F3 on 2020/07/20 at 20:30 UT from Ljubljana with a 200 mm f/5
// Newtonian and a 26 mm eyepiece of 52 degrees: a 1.35-degree Tycho-2
// chart, three picks, coma, tail and the record.
void TestVisualWindow::wholeObservationOfNeowise()
{
    ScrollVisual scroll;
    Visual& w = *scroll.w;
    QVERIFY(ShowExposed(scroll, 1300, 760));
    startObservation(*shown_, w, "2020/07/20", "20:30");

    // The chart: parameters, one Tycho-2 request, the information labels.
    QCOMPARE(w.mapparam.size(), 8);
    QCOMPARE(w.mapparam[MapField], QString("1.35"));
    QCOMPARE(w.mapparam[MapLimit], QString("6"));
    QCOMPARE(w.mapparam[MapCatalogue], QString("TYC-2"));
    QCOMPARE(w.mapparam[MapComet], QString("C/2020 F3"));
    QCOMPARE(server_->requestCount(), 1);
    QVERIFY(server_->requests()[0].contains("-source=I/259/tyc2"));
    QVERIFY(server_->requests()[0].contains("&-c.bd=1.35&"));
    QCOMPARE(w.pickable.size(), 44);
    QCOMPARE(w.map->circle->discs().size(), 44);
    QCOMPARE(w.map->circle->discs()[0].radius, 2 * std::round(6 - 3.5) + 1);
    QCOMPARE(w.map->scaletext->text(), QString("30 arcmin"));
    QVERIFY(w.infoLabels->labels[0]->text().startsWith("Dist.(AU)= 0."));
    QCOMPARE(w.uidate, QString("2020/07/20"));
    SaveShot(w, kShots + "chart.png");

    // Three picks: A brighter (-2), B and C fainter (+1, +3).
    w.measureCombo->setCurrentText("Measure Stars");
    pick(*shown_, w, 0, "-2");
    pick(*shown_, w, 1, "1");
    pick(*shown_, w, 2, "3");
    QCOMPARE(w.picks.refstars().size(), 3);
    QCOMPARE(w.picks.refstars()[1].designation, QString("TYC 102-1-1"));
    QCOMPARE(w.picks.refstars()[1].value, 1.0);
    QCOMPARE(w.picks.refstars()[1].mag, 4.6);
    QCOMPARE(w.picks.refstars()[1].bv, PlainNumber(0.85 * (5.3 - 4.6)));
    QVERIFY(w.map->starcirc.contains(w.map->starcirc.items().firstKey()));
    QCOMPARE(w.map->starcirc.items().size(), 3);

    // Coma: two clicks 60 chart pixels apart, then "Input Tail".
    QStringList choices;
    QString shownRecord;
    ModalWatch watch([&](QWidget* modal) {
        if (auto* out = qobject_cast<ObsOutput*>(modal)) {
            shownRecord = out->text->toPlainText();
            SaveShot(*out, kShots + "obsoutput.png");
            out->appendRecord(); // marks the journal entry as submitted
            out->reject();
            return;
        }
        choices << modal->windowTitle();
        ClickButton(modal, choices.size() == 1 ? "Input Tail" : "Input Stars");
    });
    w.measureCombo->setCurrentText("Measure Coma");
    rightClick(w, 1000, 768);
    rightClick(w, 1060, 768);
    const QPointF c0 = clickedAt(w, 1000, 768), c1 = clickedAt(w, 1060, 768);
    const auto coma = CalcTailpa(w.header, c0.x(), c0.y(), c1.x(), c1.y());
    QCOMPARE(w.comaEdit->text(), PlainNumber(RoundHalfAway(coma->separation * 60, 1)));
    QCOMPARE(w.comaEdit->text(), QString("2.4")); // 60 x 1.35/2048 degrees
    QVERIFY(w.map->starcirc.contains("coma"));
    QCOMPARE(w.measureCombo->currentText(), QString("Measure Tail"));

    // Tail: towards the north-east, PA 30.
    rightClick(w, 1024 - 300, 768 - 520);
    QCOMPARE(w.tailEdit->text(), QString("0.4"));
    QCOMPARE(w.paEdit->text(), QString("30"));
    QCOMPARE(w.measureCombo->currentText(), QString("Input Stars").replace("Input", "Measure"));
    QCOMPARE(choices, (QStringList { "Estimate choices", "Estimate choices" }));
    SaveShot(w, kShots + "picks_coma_tail.png");

    // Choices, comment, "Process obs.".
    w.dcCombo->setCurrentText("5/");
    w.commentBox->setPlainText("Clear sky\nGood seeing");
    QTest::mouseClick(w.processButton, Qt::LeftButton);
    QStringList critical;
    for (const ShownMessage& m : shown_->messages)
        if (m.type == 1)
            critical << m.title + ": " + m.message + " " + m.detailed;
    QVERIFY2(critical.isEmpty(), qPrintable(critical.join('\n')));
    QVERIFY(!w.lastRecord.isEmpty());

    // The record by hand. Fit of (-2, 3.5), (1, 4.6), (3, 5.2): mean x 2/3,
    // mean y 4.4333, Sxx 12.6667, Sxy 4.3333, slope 0.3421, magnitude at 0:
    // 4.4333 - 0.3421 x 2/3 = 4.205 -> " 4.2". 20:30 UT is day 20.854 ->
    // "20.85". Aperture 20.0 cm, type L, f/5, 1000/26 = 38x. Coma 2.4',
    // DC "5/", tail 0.4 degrees = 24.0', PA 30.
    const ObsCircumstances circ = CometObsInf("C/2020 F3", "2020/07/20", "20:30", 14.5, 46.05);
    const QString alt = PlainNumber(RoundHalfAway(circ.comet.alt, 2));
    QVERIFY(circ.comet.alt > 10);
    const QString want = QString("   2020F3  ") // 1-11 designation
        + "2020" + " " + "07" + " " + "20.85" + " " // 12-25 date
        + " " + "M" + " " + " 4.2" + " " + "TK" + " " // 26-36
        + "20.0" + "L" + " 5" + "  38" + " " // 37-48
        + " " + " 2.4" + "  " + "5/" + " " + " " // 49-59
        + "24.0m 30 " + "ICQ XX" + " " + "NOV01" // 60-80
        + QString(50, ' ') + ";" // 81-131
        + "Comet Alt.:" + alt + " AS:-2.0,1.0,3.0 Star mags:3.5,4.6,5.2"
        + " TYC 101-1-1,TYC 102-1-1,TYC 103-1-1# Clear skyGood seeing\n";
    const QString got = w.lastRecord;
    for (int i = 0; i < 131; ++i)
        QVERIFY2(got.mid(i, 1) == want.mid(i, 1),
            qPrintable(QString("column %1: got '%2', want '%3'\n%4\n%5")
                           .arg(i + 1)
                           .arg(got.mid(i, 1), want.mid(i, 1), got, want)));
    QCOMPARE(got.mid(131), want.mid(131));
    QVERIFY(w.lastReadable.endsWith(" (Ivan Novak, Ljubljana)"));
    QVERIFY(shownRecord.contains(got.left(80)));
    QCOMPARE(watch.seen, (QStringList { "VisMeasure", "VisMeasure", "ObsOutput" }));
    QCOMPARE(shown_->titles(), QStringList { "There are warnings" }); // twilight, Sun at -14.5
    QCOMPARE(w.lastTitle, QString("C/2020 F3 2020/07/20 20:30 NOV01"));
    QCOMPARE(w.lastReduction.x, (QList<double> { -2, 1, 3 }));

    // The journal entry: the inputs as used, submitted by "Append ICQ code".
    QCOMPARE(work_->read("NOV01.txt"), got.toUtf8());
    Journal journal;
    const QList<JournalSummary> list = journal.list();
    QCOMPARE(list.size(), 1);
    QVERIFY(list[0].submitted);
    const auto entry = journal.read(list[0].id);
    QVERIFY(entry);
    QCOMPARE(entry->kind, QString("visual"));
    QCOMPARE(entry->comet, QString("C/2020 F3"));
    QVERIFY(entry->elementLine.contains("2020 F3"));
    QCOMPARE(entry->icq, got);
    QCOMPARE(entry->readable, w.lastReadable);
    QCOMPARE(entry->m1, w.lastReduction.mag);
    QCOMPARE(entry->stars.size(), 3);
    QCOMPARE(entry->stars[1].ref, w.picks.refstars()[1]);
    QCOMPARE(entry->stars[1].catalogue, QString("TYC-2"));
    const auto at = PixToWorld(w.header, kNamed[1].x, kNamed[1].y);
    QVERIFY(std::fabs(entry->stars[1].ra - at->ra) < 1e-3);
    QCOMPARE(entry->telescope, (QStringList { "Newton", "L", "200", "1000", "", "" }));
    QCOMPARE(entry->eyepiece, (QStringList { "Plossl 26", "26", "52" }));
    QCOMPARE(entry->extinction, QString("No Extinction"));
    QCOMPARE(entry->dc, QString("5/"));
    QCOMPARE(entry->program, Version());

    // Reduced again as it was: the same magnitude, slope and record.
    const ReReduction same = ReReduce(*entry);
    QVERIFY2(same.ok(), qPrintable(same.error));
    QCOMPARE(same.entry.m1, entry->m1);
    QCOMPARE(same.entry.slope, entry->slope);
    QCOMPARE(same.entry.icq, entry->icq);
    QCOMPARE(same.entry.readable, entry->readable);
    QCOMPARE(same.entry.derivedFrom, entry->id);

    // Under a winter sky: each star's magnitude gains its extinction less
    // the comet's (coefficient 0.035, elevation 300 m), fitted again here.
    const ReReduction winter = ReReduce(*entry, { "Winter", {} });
    QVERIFY2(winter.ok(), qPrintable(winter.error));
    const double cometExt = orbcore::extcalc(0.035, RoundHalfAway(circ.comet.alt, 2), 300);
    QList<double> xs, ys;
    for (const RefStar& r : w.picks.refstars()) {
        xs << r.value;
        ys << r.mag + orbcore::extcalc(0.035, r.alt.toDouble(), 300) - cometExt;
    }
    const double mx = (xs[0] + xs[1] + xs[2]) / 3, my = (ys[0] + ys[1] + ys[2]) / 3;
    double sxy = 0, sxx = 0;
    for (int i = 0; i < 3; ++i) {
        sxy += (xs[i] - mx) * (ys[i] - my);
        sxx += (xs[i] - mx) * (xs[i] - mx);
    }
    const double wantM1 = my - sxy / sxx * mx;
    qInfo("winter re-reduction: m1 %.6f -> %.6f (star altitudes %s, comet %.2f)", entry->m1,
        winter.entry.m1,
        qPrintable(w.picks.refstars()[0].alt + "," + w.picks.refstars()[1].alt + ","
            + w.picks.refstars()[2].alt),
        RoundHalfAway(circ.comet.alt, 2));
    QVERIFY(std::fabs(winter.entry.m1 - wantM1) < 1e-12);
    QCOMPARE(winter.entry.extinction, QString("Winter"));
    // Column 26 gives the season, columns 29-32 the magnitude; the rest of
    // the line stays.
    const QString oldLine = entry->icq.left(80), newLine = winter.entry.icq.left(80);
    QCOMPARE(newLine.mid(25, 1), QString("w"));
    QCOMPARE(newLine.mid(28, 4), QString::asprintf("%4.1f", RoundHalfAway(wantM1, 1)));
    QCOMPARE(newLine.left(25), oldLine.left(25));
    QCOMPARE(newLine.mid(32), oldLine.mid(32));
    QCOMPARE(winter.entry.stars, entry->stars);
    const QList<ReReduceRow> rows = CompareEntries(*entry, winter.entry);
    QCOMPARE(rows[0].name, QString("m1"));
    QCOMPARE(rows[0].difference,
        QString::number(winter.entry.m1 - entry->m1, 'f', 3)
            .prepend(winter.entry.m1 > entry->m1 ? "+" : ""));
}

void TestVisualWindow::dateAndTimeFields_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("chart");
    QTest::newRow("valid") << "2024/03/05"
                           << "21:07" << true;
    // The form the planner suggests is taken and written as the record needs.
    QTest::newRow("month_of_one_digit") << "2024/3/05"
                                        << "21:07" << true;
    QTest::newRow("day_of_one_digit") << "2024/03/5"
                                      << "21:07" << true;
    QTest::newRow("hour_of_one_digit") << "2024/03/05"
                                       << "9:07" << true;
    QTest::newRow("two_digit_month_and_day_missing") << "2024/3"
                                                     << "21:07" << false;
    QTest::newRow("not_a_real_date") << "2024/02/30"
                                     << "21:07" << false;
    QTest::newRow("not_a_real_time") << "2024/03/05"
                                     << "24:00" << false;
}

void TestVisualWindow::dateAndTimeFields()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(bool, chart);
    Visual w;
    startObservation(*shown_, w, date, time);
    QTest::keyClick(w.timeEdit, Qt::Key_Return); // the field is left
    QCOMPARE(!w.header.isEmpty(), chart);
    QCOMPARE(server_->requestCount() > 0, chart);
    if (chart) {
        QCOMPARE(w.dateEdit->text(), QString("2024/03/05"));
        QCOMPARE(w.timeEdit->text().size(), 5);
    }
}

void TestVisualWindow::newObservationRefusesUnknownComet()
{
    Visual w;
    w.dateEdit->setText("2024/03/05");
    shown_->textAnswers.push_back("C/2099 Z9");
    QTest::mouseClick(w.newObsButton, Qt::LeftButton);
    QVERIFY(w.nameEdit->text().isEmpty());
    QCOMPARE(shown_->titles().last(), QString("Comet error"));
    QCOMPARE(shown_->messages.last().message, QString("Elements not found! Add this comet first."));
    // Cancel changes nothing.
    QTest::mouseClick(w.newObsButton, Qt::LeftButton);
    QCOMPARE(w.dateEdit->text(), QString("2024/03/05"));
}

// A star picked twice is un-picked whole by a Shift-click (the Shift key
// held over the canvas, or the modifier of the click); an unpicked star is
// left alone.
void TestVisualWindow::unpickWithShift()
{
    ScrollVisual scroll;
    Visual& w = *scroll.w;
    QVERIFY(ShowExposed(scroll, 1300, 760));
    startObservation(*shown_, w, "2020/07/20", "20:30");
    w.measureCombo->setCurrentText("Measure Stars");
    pick(*shown_, w, 0, "-2");
    pick(*shown_, w, 1, "1");
    pick(*shown_, w, 0, "-1.5");
    QCOMPARE(w.picks.refstars().size(), 3);
    QCOMPARE(w.map->starcirc.items().size(), 2);
    // Shift held over the canvas.
    QTest::keyPress(w.map->canvas, Qt::Key_Shift);
    QVERIFY(w.shift_is_held);
    rightClick(w, kNamed[0].x, kNamed[0].y);
    QTest::keyRelease(w.map->canvas, Qt::Key_Shift);
    QVERIFY(!w.shift_is_held);
    QCOMPARE(w.picks.refstars().size(), 1);
    QCOMPARE(w.picks.refstars()[0].designation, QString("TYC 102-1-1"));
    QCOMPARE(w.map->starcirc.items().size(), 1);
    // A star that was not picked; then the other with the Shift modifier.
    rightClick(w, kNamed[2].x, kNamed[2].y, Qt::ShiftModifier);
    QCOMPARE(w.picks.refstars().size(), 1);
    rightClick(w, kNamed[1].x, kNamed[1].y, Qt::ShiftModifier);
    QVERIFY(w.picks.refstars().isEmpty());
    QVERIFY(w.map->starcirc.items().isEmpty());
    QVERIFY(shown_->messages.isEmpty());
}

// The star dialog drops the designations and may change degrees and
// magnitudes; the records keep their stars, so a Shift-click still removes
// every record of the star and its circle. "Clear all stars" removes all.
void TestVisualWindow::unpickAfterStarDialogEdit()
{
    Visual w;
    QVERIFY(ShowExposed(w, 1300, 760));
    startObservation(*shown_, w, "2020/07/20", "20:30");
    w.measureCombo->setCurrentText("Measure Stars");
    pick(*shown_, w, 0, "-2");
    pick(*shown_, w, 1, "1");
    pick(*shown_, w, 0, "-1");
    int rows = 0;
    {
        ModalWatch edit([&](QWidget* modal) {
            auto* d = qobject_cast<StarDialog*>(modal);
            QVERIFY(d);
            rows = int(d->rows().size());
            d->rows()[0].value->setText("-2.5");
            d->rows()[0].mag->setText("3.6");
            d->rows()[2].used->setChecked(false);
            d->saveButton->click();
        });
        QTest::mouseClick(w.refButton, Qt::LeftButton);
    }
    QCOMPARE(rows, 3);
    QCOMPARE(w.picks.refstars().size(), 3);
    QCOMPARE(w.picks.refstars()[0].value, -2.5);
    QCOMPARE(w.picks.refstars()[2].flag, QString("x"));
    QVERIFY(w.picks.refstars()[0].designation.isEmpty());
    QCOMPARE(w.map->starcirc.items().size(), 2);
    SaveShot(w, kShots + "before_unpick.png");

    rightClick(w, kNamed[0].x, kNamed[0].y, Qt::ShiftModifier);
    QCOMPARE(w.picks.refstars().size(), 1);
    QCOMPARE(w.picks.refstars()[0].value, 1.0);
    QCOMPARE(w.map->starcirc.items().size(), 1);

    {
        ModalWatch clear([](QWidget* modal) { ClickButton(modal, "Clear all stars"); });
        QTest::mouseClick(w.refButton, Qt::LeftButton);
    }
    QVERIFY(w.picks.refstars().isEmpty());
    QVERIFY(w.map->starcirc.items().isEmpty());
    QVERIFY(shown_->messages.isEmpty());
}

void TestVisualWindow::noStarNearTheClick()
{
    Visual w;
    QVERIFY(ShowExposed(w, 1300, 760));
    startObservation(*shown_, w, "2020/07/20", "20:30");
    w.measureCombo->setCurrentText("Measure Stars");
    rightClick(w, kNamed[0].x + 60, kNamed[0].y + 60);
    QCOMPARE(shown_->titles(), QStringList { "No star found" });
    QCOMPARE(shown_->messages[0].message,
        QString("No star found or no APASS data available for this star"));
    // A degree that is not a number adds nothing and says the same.
    pick(*shown_, w, 0, "bright");
    QCOMPARE(shown_->titles(), (QStringList { "No star found", "No star found" }));
    QVERIFY(w.picks.refstars().isEmpty());
    // An empty answer does nothing.
    pick(*shown_, w, 0, "");
    QCOMPARE(shown_->messages.size(), 2);
    QVERIFY(w.picks.refstars().isEmpty());
    // Left clicks do nothing.
    QTest::mouseClick(w.map->canvas, Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(shown_->messages.size(), 2);
}

void TestVisualWindow::thirdComaClickStartsAgain()
{
    Visual w;
    QVERIFY(ShowExposed(w, 1300, 760));
    startObservation(*shown_, w, "2020/07/20", "20:30");
    ModalWatch watch([](QWidget* modal) { ClickButton(modal, "Input Coma Again"); });
    rightClick(w, 1000, 700);
    QVERIFY(!w.map->starcirc.contains("coma"));
    rightClick(w, 1100, 700);
    QVERIFY(w.map->starcirc.contains("coma"));
    QCOMPARE(w.measureCombo->currentText(), QString("Measure Coma"));
    rightClick(w, 500, 500);
    QVERIFY(!w.map->starcirc.contains("coma"));
    QCOMPARE(w.coma.points().size(), 1);
    QCOMPARE(w.map->pt_plot->dataCount(), 1);
    QCOMPARE(watch.seen, QStringList { "VisMeasure" });
}

void TestVisualWindow::mapParametersDialog()
{
    const QStringList params { "150.0", "20.0", "1.0", "12.0", "TYC-2", "149.5", "20.1", "12P" };
    MapDialog d(params);
    QCOMPARE(d.windowTitle(), QString("Map parameters"));
    QCOMPARE(d.sourceCombo->currentIndex(), 0);
    QCOMPARE(d.sourceCombo->width(), 150);
    // A size that is not a number: the dialog stays open with an input error.
    d.sizeEdit->setText("wide");
    d.button_click_ok();
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(shown_->titles(), QStringList { "Input error" });
    QVERIFY(shown_->messages[0].message.startsWith("Map size(deg)"));
    QCOMPARE(d.output, params);
    d.sizeEdit->setText("2.0");
    d.sourceCombo->setCurrentIndex(1);
    d.button_click_ok();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.output, (QStringList { "150.0", "20.0", "2.0", "12.0", "UCAC4", "149.5", "20.1" }));
    MapDialog u(QStringList { "1", "2", "3", "14", "UCAC4", "1", "2" });
    QCOMPARE(u.sourceCombo->currentIndex(), 1);
}

// "Map parameters" with a raised limit and a moved centre: the chart is
// fetched again and the comet marker sits at its projected position.
void TestVisualWindow::mapParametersRedrawChart()
{
    Visual w;
    QVERIFY(ShowExposed(w, 1300, 760));
    startObservation(*shown_, w, "2020/07/20", "20:30");
    QCOMPARE(server_->requestCount(), 1);
    const QStringList before = w.mapparam;
    {
        ModalWatch watch([](QWidget* modal) {
            auto* d = qobject_cast<MapDialog*>(modal);
            QVERIFY(d);
            d->raEdit->setText(PlainNumber(d->raEdit->text().toDouble() + 0.2));
            d->limitEdit->setText("7.5");
            d->button_click_ok();
        });
        QTest::mouseClick(w.mapButton, Qt::LeftButton);
    }
    QCOMPARE(w.mapparam.size(), 8);
    QCOMPARE(w.mapparam[MapLimit], QString("7.5"));
    QCOMPARE(w.mapparam[MapCometRa], before[MapCometRa]);
    QCOMPARE(w.mapparam[MapComet], QString("C/2020 F3"));
    QCOMPARE(server_->requestCount(), 2);
    const auto comet
        = WorldtoPix(w.header, before[MapCometRa].toDouble(), before[MapCometDe].toDouble());
    QCOMPARE(w.map->com_point->data()->at(0)->key, comet->x);
    QVERIFY(comet->x > 1024 + 100); // the centre moved east, the comet is west of it
    QCOMPARE(w.tail_lst.value(0).x(), comet->x);
    QCOMPARE(w.map->limmag->text(), QString("Limit mag.: 7.5"));
    // Cancel keeps the chart.
    ModalWatch reject(RejectDialog);
    QTest::mouseClick(w.mapButton, Qt::LeftButton);
    QCOMPARE(server_->requestCount(), 2);
}

void TestVisualWindow::equipmentErrorGivesNoChart()
{
    writeConfig(*work_, "Newton;L;200;1000;;", "Broken;0;52");
    Visual w;
    startObservation(*shown_, w, "2020/07/20", "20:30");
    QVERIFY(w.header.isEmpty());
    QVERIFY(w.mapparam.isEmpty());
    QCOMPARE(server_->requestCount(), 0);
    QCOMPARE(shown_->titles().value(0), QString("Input error"));
    QVERIFY(shown_->messages[0].message.contains("Eyepiece focal length"));
}

void TestVisualWindow::chartWithoutTheCatalogueServiceSaysWhy_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("said");
    QTest::newRow("nothing_listens") << true << "Service not reached"
                                     << "VizieR could not be reached (http://127.0.0.1:";
    QTest::newRow("error_status") << false << "Service error"
                                  << "VizieR answered with an error (http://127.0.0.1:";
}

// The chart is still drawn (comet, scale), but without its stars the window
// says which service failed and why, instead of an empty sky.
void TestVisualWindow::chartWithoutTheCatalogueServiceSaysWhy()
{
    QFETCH(bool, refused);
    QFETCH(QString, title);
    QFETCH(QString, said);
    if (refused)
        PointServicesAtNothing();
    else
        server_->setHandler("/viz-bin/asu-txt", [](const QString&) {
            FakeAnswer a;
            a.status = 503;
            a.body = "Service Unavailable";
            return a;
        });
    ScrollVisual scroll;
    Visual& w = *scroll.w;
    QVERIFY(ShowExposed(scroll, 1300, 760));
    startObservation(*shown_, w, "2020/07/20", "20:30");
    QVERIFY(!w.header.isEmpty());
    QVERIFY(w.pickable.isEmpty());
    QCOMPARE(shown_->titles(), QStringList { title });
    QCOMPARE(shown_->messages[0].type, 1);
    QVERIFY2(shown_->messages[0].message.startsWith(said), qPrintable(shown_->messages[0].message));
    QVERIFY(shown_->messages[0].message.contains(refused ? "refused" : "HTTP status 503"));
    SaveShot(scroll, kShots + (refused ? "chart_refused.png" : "chart_503.png"));
}

void TestVisualWindow::clicksWithoutAChartDoNothing()
{
    Visual w;
    QVERIFY(ShowExposed(w, 1300, 760));
    for (const char* measure : { "Measure Coma", "Measure Tail", "Measure Stars" }) {
        w.measureCombo->setCurrentText(measure);
        rightClick(w, 1024, 768);
    }
    QVERIFY(shown_->messages.isEmpty());
    QVERIFY(w.comaEdit->text().isEmpty());
    QVERIFY(w.tailEdit->text().isEmpty());
}

// Clicks in the padding around the 2048 x 1536 chart pick nothing and
// measure nothing.
void TestVisualWindow::clicksOutsideTheChartDoNothing()
{
    ScrollVisual scroll;
    Visual& w = *scroll.w;
    QVERIFY(ShowExposed(scroll, 1300, 760));
    startObservation(*shown_, w, "2020/07/20", "20:30");
    QVERIFY(!w.header.isEmpty());
    QCustomPlot* c = w.map->canvas;
    // The view keeps square chart pixels: a strip of padding shows above and
    // below the chart, next to the stars near its edges.
    const QCPRange y = c->yAxis->range();
    QVERIFY2(
        y.lower < -2 && y.upper > 1536 + 2, qPrintable(QString("%1 %2").arg(y.lower).arg(y.upper)));
    const QList<QPointF> outside { { 80, y.lower / 2 }, { 700, y.lower / 2 },
        { 1900, 1536 + (y.upper - 1536) / 2 } };
    for (const char* measure : { "Measure Stars", "Measure Coma", "Measure Tail" }) {
        w.measureCombo->setCurrentText(measure);
        for (const QPointF& p : outside) {
            shown_->textAnswers.push_back("1");
            rightClick(w, p.x(), p.y());
        }
    }
    QCOMPARE(w.picks.refstars().size(), 0);
    QVERIFY(w.comaEdit->text().isEmpty());
    QVERIFY(w.tailEdit->text().isEmpty());
    QVERIFY(shown_->messages.isEmpty());
}

// The chart keeps square chart pixels at any canvas size, and a disc is
// drawn in chart pixels: zoomed in 4 times it covers about 16 times the
// screen pixels.
void TestVisualWindow::squarePixelsAndDiscsThatGrowWithZoom()
{
    Visual w;
    QVERIFY(ShowExposed(w, 1300, 760));
    startObservation(*shown_, w, "2020/07/20", "20:30");
    QCustomPlot* c = w.map->canvas;
    auto scales = [c] {
        c->replot();
        const double sx = std::abs(c->xAxis->coordToPixel(100) - c->xAxis->coordToPixel(0));
        const double sy = std::abs(c->yAxis->coordToPixel(100) - c->yAxis->coordToPixel(0));
        return std::make_pair(sx, sy);
    };
    for (const QSize size : { QSize(1300, 760), QSize(900, 900), QSize(1400, 600) }) {
        w.resize(size);
        QTest::qWait(20);
        const auto [sx, sy] = scales();
        QVERIFY2(std::abs(sx - sy) < 1e-6 * sx, qPrintable(QString("%1 %2").arg(sx).arg(sy)));
        // The whole chart is in view after Home.
        w.map->navigation->homeAction->trigger();
        c->replot();
        QVERIFY(c->xAxis->range().lower <= 0 && c->xAxis->range().upper >= kChartWidth);
        QVERIFY(c->yAxis->range().lower <= 0 && c->yAxis->range().upper >= kChartHeight);
    }
    // White pixels of the disc of star A (magnitude 3.5, radius 7 chart
    // pixels) before and after zooming in 4 times round it.
    auto whiteAround = [c](double x, double y) {
        c->replot();
        const QImage img = c->toPixmap().toImage();
        const QPoint p(qRound(c->xAxis->coordToPixel(x)), qRound(c->yAxis->coordToPixel(y)));
        int n = 0;
        for (int dy = -60; dy <= 60; ++dy)
            for (int dx = -60; dx <= 60; ++dx) {
                const QPoint q = p + QPoint(dx, dy);
                if (img.rect().contains(q) && qGray(img.pixel(q)) > 128)
                    ++n;
            }
        return n;
    };
    const double ax = kNamed[0].x, ay = kNamed[0].y;
    const int before = whiteAround(ax, ay);
    const QCPRange xr = c->xAxis->range(), yr = c->yAxis->range();
    c->xAxis->setRange(ax - xr.size() / 8, ax + xr.size() / 8);
    c->yAxis->setRange(ay - yr.size() / 8, ay + yr.size() / 8);
    const int after = whiteAround(ax, ay);
    QVERIFY2(
        before > 0 && after > 10 * before, qPrintable(QString("%1 -> %2").arg(before).arg(after)));
    const auto [sx, sy] = scales();
    QVERIFY(std::abs(sx - sy) < 1e-6 * sx);
}

void TestVisualWindow::newObservationStartsAfresh()
{
    Visual w;
    QVERIFY(ShowExposed(w, 1300, 760));
    startObservation(*shown_, w, "2020/07/20", "20:30");
    w.measureCombo->setCurrentText("Measure Stars");
    pick(*shown_, w, 0, "-2");
    w.comaEdit->setText("3.0");
    w.extinctionCombo->setCurrentIndex(2);
    w.commentBox->setPlainText("Hazy");
    shown_->textAnswers.push_back("C/2020 F3");
    QTest::mouseClick(w.newObsButton, Qt::LeftButton);
    QVERIFY(w.picks.refstars().isEmpty());
    QVERIFY(w.mapparam.isEmpty());
    QVERIFY(w.header.isEmpty());
    QVERIFY(w.pickable.isEmpty());
    QVERIFY(w.vizdata.mapparam.isEmpty());
    QVERIFY(w.timeEdit->text().isEmpty());
    QVERIFY(w.comaEdit->text().isEmpty());
    QCOMPARE(w.extinctionCombo->currentIndex(), 0);
    QCOMPARE(w.measureCombo->currentIndex(), 0);
    QCOMPARE(w.commentBox->toPlainText(), QString("Comment"));
    QCOMPARE(w.dateEdit->text(), QString("2020/07/20")); // the date stays
    // The same time again makes the chart anew (the parameters were emptied).
    QTest::keyClicks(w.timeEdit, "20:30");
    QVERIFY(!w.header.isEmpty());
    QCOMPARE(server_->requestCount(), 2);
}

void TestVisualWindow::processRefusals_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("time_edited_after_the_chart") << "time"
                                                 << "Input error"
                                                 << "Date and time";
    QTest::newRow("one_star") << "one_star"
                              << "Errors were encountered"
                              << "1 errors occured: ";
    QTest::newRow("coma_not_a_number") << "coma"
                                       << "Input error"
                                       << "Coma diameter";
    QTest::newRow("pa_outside_0_359") << "pa"
                                      << "Input error"
                                      << "";
    // Degrees 2 and 1: no brighter star, and a negative slope.
    QTest::newRow("both_stars_fainter") << "fainter"
                                        << "Errors were encountered"
                                        << "2 errors occured: ";
}

void TestVisualWindow::processRefusals()
{
    QFETCH(QString, change);
    QFETCH(QString, title);
    QFETCH(QString, text);
    Visual w;
    QVERIFY(ShowExposed(w, 1300, 760));
    startObservation(*shown_, w, "2020/07/20", "20:30");
    w.measureCombo->setCurrentText("Measure Stars");
    pick(*shown_, w, 0, change == "fainter" ? "2" : "-2");
    if (change != "one_star")
        pick(*shown_, w, 1, "1");
    w.comaEdit->setText(change == "coma" ? "3'" : "3.0");
    if (change == "pa") {
        w.tailEdit->setText("0.5");
        w.paEdit->setText("360");
    }
    if (change == "time")
        w.timeEdit->setText("20:31"); // typed over without a key release
    ModalWatch watch(RejectDialog);
    QTest::mouseClick(w.processButton, Qt::LeftButton);
    QVERIFY(!shown_->messages.isEmpty());
    QCOMPARE(shown_->messages[0].type, 1);
    QCOMPARE(shown_->messages[0].title, title);
    QVERIFY2(shown_->messages[0].message.startsWith(text), qPrintable(shown_->messages[0].message));
    QVERIFY(w.lastRecord.isEmpty());
    QVERIFY(watch.seen.isEmpty()); // no output dialog
    QCOMPARE(w.picks.refstars().size(), change == "one_star" ? 1 : 2); // the state is kept
}

// The comparison-star assistant on the chart of C/2020 F3: the expected
// magnitude on the chart and in the star dialog, the suggested stars (as
// many as assistant.dat says) labelled in tenths with their reasons in the
// tooltip and the side list, bracketing the comet; nothing is picked.
void TestVisualWindow::suggestionsLabelledWithReasons()
{
    work_->write("config-files/assistant.dat", "pick=3\n");
    ScrollVisual scroll;
    Visual& w = *scroll.w;
    QVERIFY(ShowExposed(scroll, 1500, 800));
    startObservation(*shown_, w, "2020/07/20", "20:30");
    QVERIFY(w.expectedMag.has_value());
    const QString expected = ExpectedMagText(w.expectedMag);
    QCOMPARE(w.map->expmag->text(), expected);

    const QList<int> suggested = w.suggestions.suggested();
    QCOMPARE(suggested.size(), 3);
    bool brighter = false, fainter = false;
    for (int i : suggested) {
        const double v = w.suggestions.facts[i].mag;
        brighter = brighter || v < *w.expectedMag;
        fainter = fainter || v > *w.expectedMag;
    }
    QVERIFY(brighter && fainter);
    // Star A (VT 3.5, BT 4.0): V 3.455, label "35".
    QVERIFY(suggested.contains(0));
    const QList<VisMapDialog::StarLabel> labels = w.map->starLabels();
    QCOMPARE(labels.size(), 3 + w.suggestions.redInRange().size());
    QCOMPARE(labels[suggested.indexOf(0)].text, QString("35"));
    for (int k = 0; k < 3; ++k) {
        const ChartStar& star = w.pickable[suggested[k]];
        QCOMPARE(labels[k].x, star.x);
        QCOMPARE(labels[k].text, MagLabel(w.suggestions.facts[suggested[k]].mag));
        QCOMPARE(w.map->labelItems[k]->text(), labels[k].text);
        const QString tip = w.map->labelTipAt(star.x, star.y, 5);
        QVERIFY2(tip.startsWith(star.designation) && tip.contains("score "), qPrintable(tip));
        QVERIFY(tip.contains("than the comet (within 1.5)"));
    }
    const QStringList lines = w.suggestList->lines();
    QCOMPARE(lines.value(0), expected);
    QVERIFY2(lines.value(1).startsWith(labels[0].text + " " + w.pickable[suggested[0]].designation),
        qPrintable(lines.join('|')));
    QVERIFY(w.suggestList->topLevelItem(1)->childCount() >= 4);
    QVERIFY(w.picks.refstars().isEmpty()); // suggestions never pick

    // A season brings the altitude rule in.
    w.extinctionCombo->setCurrentText("Summer");
    bool altitude = false;
    for (const SuggestReason& r : w.suggestions.scores[suggested[0]].reasons)
        altitude = altitude || r.rule == SuggestRule::Altitude;
    QVERIFY(altitude);
    w.map->canvas->replot();
    SaveShot(scroll, kShots + "suggestions.png");

    QString dialogExpected;
    ModalWatch watch([&](QWidget* modal) {
        if (auto* d = qobject_cast<StarDialog*>(modal)) {
            dialogExpected = d->expectedLabel->text();
            d->reject();
        }
    });
    QTest::mouseClick(w.refButton, Qt::LeftButton);
    QCOMPARE(dialogExpected, expected);
}

// A journal that cannot be used: a warning names the file and the reason,
// the output dialog still comes and "Append ICQ code" still appends.
void TestVisualWindow::unusableJournalLeavesTheWorkflow_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::newRow("damaged") << QByteArray("SQLite format 3").append(4000, '\x01') << "damaged";
    QTest::newRow("a_folder_in_its_place") << QByteArray() << "not a file";
}

void TestVisualWindow::unusableJournalLeavesTheWorkflow()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    if (content.isEmpty())
        QVERIFY(QDir().mkpath("comet-data/journal.sqlite"));
    else
        work_->write("comet-data/journal.sqlite", content);
    Visual w;
    QVERIFY(ShowExposed(w, 1300, 760));
    startObservation(*shown_, w, "2020/07/20", "20:30");
    w.measureCombo->setCurrentText("Measure Stars");
    pick(*shown_, w, 0, "-2");
    pick(*shown_, w, 1, "1");
    pick(*shown_, w, 2, "3");
    w.comaEdit->setText("3.0");
    bool outputShown = false;
    ModalWatch watch([&](QWidget* modal) {
        if (auto* out = qobject_cast<ObsOutput*>(modal)) {
            outputShown = true;
            out->appendRecord();
        }
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->reject();
    });
    QTest::mouseClick(w.processButton, Qt::LeftButton);
    QVERIFY(outputShown);
    QVERIFY(!w.lastRecord.isEmpty());
    QCOMPARE(work_->read("NOV01.txt"), w.lastRecord.toUtf8());
    const auto journal = std::find_if(shown_->messages.cbegin(), shown_->messages.cend(),
        [](const ShownMessage& m) { return m.title == "Observation journal not available"; });
    QVERIFY(journal != shown_->messages.cend());
    QCOMPARE(journal->type, 2);
    QVERIFY2(journal->message.contains("./comet-data/journal.sqlite")
            && journal->message.contains(reason),
        qPrintable(journal->message));
    if (!content.isEmpty())
        QCOMPARE(work_->read("comet-data/journal.sqlite"), content);
}

QTEST_MAIN(TestVisualWindow)
#include "test_visualwindow.moc"
