// The planner workspace, offscreen: its layout and texts, the COBS list
// filled after the refresh, the comet selection, the ephemeris table with
// its messages and appends, the night diagram, the quick look and the
// season map windows.
#include "common/gui/fonts.h"
#include "common/gui/plotcanvas.h"
#include "ephemeris/datetext.h"
#include "planner/gui/nightdiagramwindow.h"
#include "planner/gui/quicklookwindow.h"
#include "planner/gui/scrollplanner.h"
#include "planner/gui/seasonmapwindow.h"
#include "support/fakeserver.h"
#include "support/scripteddialogs.h"
#include "support/widgetclicks.h"
#include "support/workdir.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <qcustomplot.h>

namespace {

// A file that cannot be opened gives an empty array, with no message here; the test then fails
// later, where the content is missed.
QByteArray dataFile(const QString& relative)
{
    QFile file(testData(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds the settings file with the site as its third line. The fields are separated by semicolons
// and start with the site's name, longitude and latitude, so a test changes the place by passing
// another line.
QByteArray settingsFor(const QByteArray& location)
{
    return "ABC02;Bob;Smith\n5;2;1;60000;3;2;7;100;0;0;0\n" + location
        + "\nNewton;L;200;1000;;\nPlossl 25;25;52\nST-8;ST8;KAF-1600;K16;1024;1024;9;9;\n";
}

// A working directory with the 2026 element list, a site and a COBS service
// answering with the NEOWISE export.
struct Workspace {
    // Everything the planner reads is laid down here, because a ScrollPlanner refreshes the COBS
    // list while it is constructed. A test that needs an old list or another server answer must
    // set it after the Workspace and before the ScrollPlanner.
    Workspace(const QByteArray& location = "Home;14.42;50.08;300;1")
    {
        // The COBS export served below is about C/2020 F3, so its element line is taken from an
        // older file and added to the 2026 catalogue; without it the quick look would find no
        // elements. split() removes the line end, hence the added newline. If several lines match,
        // the last one is kept.
        QByteArray neowise;
        for (const QByteArray& line : dataFile("records/Elements.txt").split('\n'))
            if (line.contains("C/2020 F3"))
                neowise = line + '\n';
        work.write("config-files/Elements.txt",
            dataFile("catalogue/CometEls_epoch2026-01-03.txt") + neowise);
        // Empty on purpose: the fixture's comets are then only those of the element file written
        // above.
        work.write("config-files/CustomElements.dat", {});
        work.write("config-files/CometData.dat", {});
        work.write("config-files/MagParams.dat", {});
        work.write("config-files/settings.dat", settingsFor(location));
        server.serveFile(
            "/api/obs_list.api", testData("records/C2020F3_NEOWISE_COBS_export_2020-07-10.dat"));
        // From here on the service requests go to the fake server instead of the network.
        PointServicesAt(server);
    }
    // Members are destroyed from the last to the first, so the directory outlives the server.
    // Tests declare the Workspace before the ScrollPlanner for the same reason: the widget goes
    // first, while its files, dialogs and server still exist.
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
};

// Saves a picture of the widget under planner/ for looking at; the tests compare nothing with it.
void shoot(QWidget* w, const QString& name)
{
    SaveShot(*w, QStringLiteral("planner/") + name + QStringLiteral(".png"));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The class has no fields: nearly all tests build a Workspace, then a
// ScrollPlanner, then act through the widgets and read what the scripted dialogs recorded. Each
// Workspace points the services at its own server again, so a test that redirects them does not
// disturb the next one.
class TestPlanner : public QObject {
    Q_OBJECT
private slots:
    void layoutAndTexts();
    void cobsListFilledAfterTheRefresh();
    void failedRefreshKeepsTheOldList();
    void failedRefreshSaysWhy_data();
    void failedRefreshSaysWhy();
    void selectCometsAndCancel();
    void ephemerisTableWithMissingComets();
    void badFieldKeepsTheTable();
    void saveAppendsWithoutReplaceQuestion();
    void saveFailureNamesTheReason();
    void nightDiagramAtPrague();
    void noNightAtMidsummerInTromso();
    void quickLookOfAChosenComet();
    void quickLookWithoutElements();
    void seasonMapWindow();
    void plotSavedAsPng();
    void diagramCurvesColoursAndLabels();
};

void TestPlanner::layoutAndTexts()
{
    Workspace ws;
    ScrollPlanner scroll;
    Planner* p = scroll.w;
    QCOMPARE(p->windowTitle(), QStringLiteral("OLVEK - Observer planner"));
    QCOMPARE(p->selectButton->text(), QStringLiteral("Select Comets"));
    QStringList labels;
    // The captions are looked up by text among all labels, so they may move in the layout. The
    // match is exact, including the spaces after the colons.
    for (QLabel* l : p->findChildren<QLabel*>())
        labels << l->text();
    for (const char* text : { "Actual COBS data and quick analysis: ", "Start date: ",
             "Interval (days): ", "Steps: ", "Limit mag:", "Limit alt.:" })
        QVERIFY2(labels.contains(QString::fromLatin1(text)), text);
    QCOMPARE(p->startEdit->text(), DateNow());
    QCOMPARE(p->intervalEdit->text(), QStringLiteral("7"));
    QCOMPARE(p->stepsEdit->text(), QStringLiteral("4"));
    QCOMPARE(p->magEdit->text(), QStringLiteral("15"));
    QCOMPARE(p->altEdit->text(), QStringLiteral("10"));
    QCOMPARE(p->twilightCombo->count(), 3);
    QCOMPARE(p->twilightCombo->itemText(0), QStringLiteral("End of Astronomical twilight"));
    QCOMPARE(p->twilightCombo->itemText(2), QStringLiteral("End of Civil twilight"));
    QCOMPARE(p->twilightCombo->currentIndex(), 0);
    QCOMPARE(p->twilightCombo->styleSheet(), QStringLiteral("selection-color: black"));
    QCOMPARE(p->cobsCombo->styleSheet(), QStringLiteral("selection-color: black"));
    QCOMPARE(p->phaseCheck->text(), QStringLiteral("Phase correction"));
    QCOMPARE(p->forwardCheck->text(), QStringLiteral("Forward scaterring"));
    QVERIFY(!p->phaseCheck->isChecked() && !p->forwardCheck->isChecked());
    QCOMPARE(p->ephemButton->text(), QStringLiteral("Generate ephemeris"));
    QCOMPARE(p->diagramButton->text(), QStringLiteral("Plot diagram"));
    QCOMPARE(p->saveButton->text(), QStringLiteral("Save ephemeris"));
    QCOMPARE(p->seasonButton->text(), QStringLiteral("Season map"));
    QVERIFY(p->output->isReadOnly());
    // 600 wide; 450 high, so that the workspace shows whole on a 1366 x 768
    // screen.
    QVERIFY(p->output->minimumWidth() >= 600 && p->output->minimumHeight() >= 450);
    QVERIFY(p->output->toPlainText().isEmpty());
    // The table's columns line up: every character as wide as any other,
    // at the default size.
    const QFontMetrics metrics(p->output->font());
    // In a proportional font i is among the narrowest letters and M among the widest, so equal
    // widths for four of each mean a fixed pitch.
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiii")),
        metrics.horizontalAdvance(QStringLiteral("MMMM")));
    QCOMPARE(p->output->font().pointSizeF(), DefaultFont().pointSizeF());
}

void TestPlanner::cobsListFilledAfterTheRefresh()
{
    Workspace ws;
    ScrollPlanner scroll;
    // Checked right after construction without running an event loop: by then the one request has
    // been answered, the file written and the list filled.
    QCOMPARE(ws.server.requestCount(), 1);
    QVERIFY(ws.work.exists("config-files/comet-cobs.txt"));
    // The export holds more than a hundred observations of this comet, yet the list names it once.
    QCOMPARE(scroll.w->cobsCombo->count(), 1);
    QCOMPARE(scroll.w->cobsCombo->itemText(0), QStringLiteral("C/2020 F3"));
    // Filling the list plots nothing.
    QVERIFY(!scroll.w->quickLook);
    QVERIFY(ws.shown.messages.isEmpty());
}

void TestPlanner::failedRefreshKeepsTheOldList()
{
    Workspace ws;
    // The list an earlier session would have left: comet, date and magnitude on each line.
    ws.work.write("config-files/comet-cobs.txt", "2P,2026/01/01.50,9.5\n12P,2026/01/02.10,11.0\n");
    // Replaces the good answer set up by the Workspace; it has to happen before the planner is
    // built, as that is when the request goes out.
    ws.server.serveStatus("/api/obs_list.api", 500);
    ScrollPlanner scroll;
    QCOMPARE(scroll.w->cobsCombo->count(), 2);
    // The file has 2P first, the list must show 12P first: the order of the lines in the file is
    // not taken over.
    QCOMPARE(scroll.w->cobsCombo->itemText(0), QStringLiteral("12P"));
    QCOMPARE(scroll.w->cobsCombo->itemText(1), QStringLiteral("2P"));
}

// The expected notices stop at the address, before the port, which is not fixed; the test
// therefore compares only the beginning. The second row expects a placeholder too, although its
// list has an entry.
void TestPlanner::failedRefreshSaysWhy_data()
{
    QTest::addColumn<bool>("oldList");
    QTest::addColumn<int>("status"); // 0: nothing listens
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("placeholder");
    QTest::newRow("not_reached_no_list")
        << false << 0
        << "recent observations: Recent COBS observations not refreshed: COBS could not be "
           "reached (http://127.0.0.1:"
        << "COBS not reached: no list";
    QTest::newRow("error_status_old_list")
        << true << 500
        << "recent observations: Recent COBS observations not refreshed: COBS answered with an "
           "error (http://127.0.0.1:"
        << "COBS failed: no list";
}

// The refresh runs in the background: no message box, but the status bar
// says which service failed and why, the old list stays, and an empty list
// says that COBS was not asked rather than that the sky is empty.
void TestPlanner::failedRefreshSaysWhy()
{
    QFETCH(bool, oldList);
    QFETCH(int, status);
    QFETCH(QString, notice);
    QFETCH(QString, placeholder);
    Workspace ws;
    // Written before the planner exists, so that the failing refresh finds a list to keep.
    if (oldList)
        ws.work.write("config-files/comet-cobs.txt", "2P,2026/01/01.50,9.5\n");
    // Two different failures: a connection that is never made, and a server that answers with an
    // error status. Each has its own wording in the notice.
    if (status == 0)
        PointServicesAtNothing();
    else
        ws.server.serveStatus("/api/obs_list.api", status);
    ScrollPlanner scroll;
    QVERIFY(ws.shown.messages.isEmpty());
    QCOMPARE(ws.shown.notices.size(), 1);
    QVERIFY2(ws.shown.notices[0].startsWith(notice), qPrintable(ws.shown.notices[0]));
    // The end of the notice depends on whether a list was there, not on the kind of failure.
    QVERIFY(
        ws.shown.notices[0].endsWith(oldList ? "; the earlier list is shown" : "; no list yet"));
    QCOMPARE(scroll.w->cobsCombo->count(), oldList ? 1 : 0);
    QCOMPARE(scroll.w->cobsCombo->placeholderText(), placeholder);
    QVERIFY(scroll.w->cobsCombo->toolTip().startsWith(notice.section(": ", 2)));
}

void TestPlanner::selectCometsAndCancel()
{
    Workspace ws;
    ScrollPlanner scroll;
    // One answer for each click, in this order. A null string stands for Cancel and an empty but
    // non-null one for OK with nothing typed, so the two must not be swapped or merged.
    ws.shown.textAnswers = { QStringLiteral("103P, C/2012 S1"), QString(), QStringLiteral("") };
    scroll.w->selectButton->click();
    QCOMPARE(scroll.w->selectedComets, QStringLiteral("103P, C/2012 S1"));
    scroll.w->selectButton->click(); // cancelled
    QCOMPARE(scroll.w->selectedComets, QStringLiteral("103P, C/2012 S1"));
    scroll.w->selectButton->click(); // empty: every comet
    // QString compares null and empty as equal, so this checks only that no comet is named any
    // more.
    QCOMPARE(scroll.w->selectedComets, QString());
}

void TestPlanner::ephemerisTableWithMissingComets()
{
    Workspace ws;
    ScrollPlanner scroll;
    Planner* p = scroll.w;
    // Four comets with elements and one without, placed second so that the comets after it show
    // whether the table goes on past a missing one.
    p->selectedComets = QStringLiteral("2P, C/2099 Z9, 12P, 29P, C/2025 A6");
    p->startEdit->setText(QStringLiteral("2026/1/3"));
    // With both limits empty no row is left out for being faint or low, which makes the number of
    // rows below predictable.
    p->magEdit->clear();
    p->altEdit->clear();
    p->ephemButton->click();
    const QString text = p->output->toPlainText();
    QVERIFY(text.contains(QStringLiteral("2P/Encke\n  Date        R.A.")));
    QVERIFY(text.contains(QStringLiteral("29P/Schwassmann-Wachmann")));
    // Not the order of plain text sorting, which would put 12P before 2P.
    QVERIFY(text.indexOf(QStringLiteral("2P/Encke")) < text.indexOf(QStringLiteral("12P/")));
    // The leading newline ties the match to the start of a row. Only January is counted, so a
    // changed start, interval or number of steps must keep all dates in that month.
    QCOMPARE(text.count(QStringLiteral("\n2026-01-")), 4 * 4); // 4 comets, 4 dates
    // The missing comet gives a single message, and the table for the others is still written.
    QCOMPARE(ws.shown.messages.size(), 1);
    QCOMPARE(ws.shown.messages[0].type, 2);
    QCOMPARE(ws.shown.messages[0].title, QStringLiteral("Elements not found"));
    QVERIFY(ws.shown.messages[0].message.contains(QStringLiteral("C/2099 Z9")));
    scroll.resize(1100, 760);
    scroll.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scroll));
    shoot(&scroll, QStringLiteral("planner-table"));
}

void TestPlanner::badFieldKeepsTheTable()
{
    Workspace ws;
    ScrollPlanner scroll;
    Planner* p = scroll.w;
    // A marker text: it is still there only if the fields are checked before the output is
    // cleared.
    p->output->setPlainText(QStringLiteral("earlier table"));
    // Just below the permitted range of 1 to 1000; an empty field, tried further down, is reported
    // with another title and text.
    p->stepsEdit->setText(QStringLiteral("0"));
    p->ephemButton->click();
    QCOMPARE(p->output->toPlainText(), QStringLiteral("earlier table"));
    QCOMPARE(ws.shown.messages.size(), 1);
    QCOMPARE(ws.shown.messages[0].type, 1);
    QCOMPARE(ws.shown.messages[0].title, QStringLiteral("Input error"));
    QCOMPARE(ws.shown.messages[0].message, QStringLiteral("Steps: a whole number from 1 to 1000"));
    p->stepsEdit->clear();
    p->ephemButton->click();
    QCOMPARE(ws.shown.messages.last().title, QStringLiteral("Errors were encountered"));
    QCOMPARE(
        ws.shown.messages.last().message, QStringLiteral("Fill all required fields! Empty: Steps"));
    QCOMPARE(p->output->toPlainText(), QStringLiteral("earlier table"));
}

void TestPlanner::saveAppendsWithoutReplaceQuestion()
{
    Workspace ws;
    ScrollPlanner scroll;
    // The text starts and ends with a newline, so two saves one after the other give blocks parted
    // by an empty line.
    scroll.w->output->setPlainText(QStringLiteral("\n2P/Encke\nrow\n"));
    const QString path = ws.work.path() + QStringLiteral("/ephem.txt");
    // The same path twice, then Cancel. The second save shows that the file is extended and not
    // replaced.
    ws.shown.fileAnswers = { path, path, QString() };
    scroll.w->saveButton->click();
    scroll.w->saveButton->click();
    scroll.w->saveButton->click(); // cancelled: nothing written
    QCOMPARE(ws.work.read("ephem.txt"), QByteArray("\n2P/Encke\nrow\n\n2P/Encke\nrow\n"));
    // One entry for each dialog, the cancelled one included. The question about overwriting is off
    // because appending loses nothing in an existing file.
    QCOMPARE(ws.shown.saveConfirmOverwrite, (QList<bool> { false, false, false }));
    QVERIFY(ws.shown.messages.isEmpty());
}

void TestPlanner::saveFailureNamesTheReason()
{
    Workspace ws;
    ScrollPlanner scroll;
    scroll.w->output->setPlainText(QStringLiteral("table"));
    // Writing a file inside it creates the directory adir, which is then chosen as the target. A
    // directory cannot be opened for appending, so the save fails whatever the user's permissions
    // are.
    ws.work.write("adir/x", "");
    ws.shown.fileAnswers = { ws.work.path() + QStringLiteral("/adir") };
    scroll.w->saveButton->click();
    QCOMPARE(ws.shown.messages.size(), 1);
    QCOMPARE(ws.shown.messages[0].title, QStringLiteral("Errors were encountered"));
    QVERIFY(ws.shown.messages[0].message.startsWith(
        QStringLiteral("The ephemeris could not be appended to ") + ws.work.path()));
    // The text after the path and colon is the reason for the failure. Its wording may differ
    // between systems, so only its presence is checked, by length.
    QVERIFY(ws.shown.messages[0].message.size()
        > (QStringLiteral("The ephemeris could not be appended to ") + ws.work.path()
            + QStringLiteral("/adir: "))
              .size());
}

void TestPlanner::nightDiagramAtPrague()
{
    Workspace ws;
    ScrollPlanner scroll;
    Planner* p = scroll.w;
    p->startEdit->setText(QStringLiteral("2026/1/3"));
    p->magEdit->setText(QStringLiteral("15"));
    p->altEdit->clear(); // 5 degrees for the diagram
    p->selectedComets = QStringLiteral("24P, 29P, C/2025 A6, 2P, 240P, 10P, 88P, C/2024 E1");
    // A plot window left from earlier work, put in place by hand. The QPointer turns null when the
    // window is really deleted, which a plain pointer could not show.
    p->quickLook = new QuickLookWindow(p);
    QPointer<QuickLookWindow> earlier = p->quickLook;
    p->diagramButton->click();
    // Objects given to deleteLater() stay alive until their deferred delete event is handled. No
    // event loop runs between the click and the check, so these events are delivered here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!earlier); // every plot window closed
    QVERIFY(p->nightDiagram);
    NightDiagramWindow* d = p->nightDiagram;
    // The date appears without slashes or padding, so 2026/1/3 becomes 202613.
    QCOMPARE(d->windowTitle(), QStringLiteral("Night diagram Home 202613 (limit mag 15.0)"));
    QVERIFY(!d->labels.isEmpty());
    QCOMPARE(d->background.size(), QSize(kDiagWidth, kDiagHeight));
    // Astronomical night, top band and bottom band colours of the picture.
    QCOMPARE(d->background.pixel(kDiagWidth / 2, 10), QColor::fromRgbF(0.8, 0.8, 0.8).rgb());
    // Two pixels from the edges, inside the band and clear of the picture's border.
    QCOMPARE(d->background.pixel(2, kDiagHeight - 2), QColor::fromRgbF(1.0, 0.9, 0.9).rgb());
    QVERIFY(!d->hourTexts.isEmpty());
    for (QCPItemText* t : d->hourTexts) {
        // The y axis runs downwards, so this is the lower edge of the picture; aligned by its top,
        // the text hangs below it.
        QCOMPARE(t->position->coords().y(), double(kDiagHeight));
        QCOMPARE(t->positionAlignment(), Qt::AlignTop | Qt::AlignHCenter);
        QVERIFY(t->font().bold());
    }
    for (int i = 0; i < d->plot->graphCount(); ++i) {
        QCOMPARE(d->plot->graph(i)->pen().width(), 2);
        QVERIFY(d->plot->graph(i)->antialiased());
    }
    // The axes count picture pixels, so the curves and the background image share one coordinate
    // system.
    QCOMPARE(d->plot->xAxis->range().lower, 0.0);
    QCOMPARE(d->plot->xAxis->range().upper, double(kDiagWidth));
    QVERIFY(d->plot->yAxis->rangeReversed());
    QVERIFY(QTest::qWaitForWindowExposed(d));
    shoot(d, QStringLiteral("night-diagram-prague"));
}

void TestPlanner::noNightAtMidsummerInTromso()
{
    // At latitude 69.65 the Sun at midsummer stays about 69.65 + 23.44 - 90 = 3.1 degrees above
    // the horizon even at its lowest. The name also takes a letter outside ASCII through the
    // settings file and back into the message.
    Workspace ws("Tromsø;18.96;69.65;10;2");
    ScrollPlanner scroll;
    scroll.w->startEdit->setText(QStringLiteral("2024/6/21"));
    scroll.w->diagramButton->click();
    // No window is opened for an empty night; the message takes its place and repeats the date as
    // it was typed.
    QVERIFY(!scroll.w->nightDiagram);
    QCOMPARE(ws.shown.messages.size(), 1);
    QCOMPARE(ws.shown.messages[0].type, 0);
    QCOMPARE(ws.shown.messages[0].message, QStringLiteral("No night at Tromsø on 2024/6/21"));
}

void TestPlanner::quickLookOfAChosenComet()
{
    Workspace ws;
    ScrollPlanner scroll;
    QVERIFY(!scroll.w->quickLook);
    scroll.w->cobsCombo->setCurrentIndex(0);
    QVERIFY(!scroll.w->quickLook); // choosing programmatically is no user's choice
    // QComboBox sends this signal only for a choice by the user, so the test sends it itself.
    emit scroll.w->cobsCombo->activated(0);
    QVERIFY(scroll.w->quickLook);
    QuickLookWindow* q = scroll.w->quickLook;
    // The list holds only the designation; the full name with NEOWISE is found through the
    // elements.
    QCOMPARE(q->title->text(), QStringLiteral("COBS data plot: C/2020 F3 (NEOWISE)"));
    QCOMPARE(q->plot->xAxis->label(), QStringLiteral("Days from now"));
    QCOMPARE(q->plot->yAxis->label(), QStringLiteral("Magnitude estimates"));
    QVERIFY(q->plot->yAxis->rangeReversed());
    // Graph 0 holds the observations as plus signs, graph 1 the black curve.
    QCOMPARE(q->plot->graphCount(), 2);
    QVERIFY(q->plot->graph(0)->dataCount() > 100);
    QCOMPARE(q->plot->graph(0)->scatterStyle().shape(), QCPScatterStyle::ssPlus);
    QCOMPARE(q->plot->graph(1)->pen().color(), QColor(Qt::black));
    // x from the first observation - 5 to the last + 35 days, bright up.
    const QCPGraph* obs = q->plot->graph(0);
    // Starting values beyond any real one, so the first point replaces them. The limits are worked
    // out from the plotted points because x counts days from now and so shifts with each day the
    // test is run.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (auto it = obs->data()->constBegin(); it != obs->data()->constEnd(); ++it) {
        minX = std::min(minX, it->key);
        maxX = std::max(maxX, it->key);
        minY = std::min(minY, it->value);
        maxY = std::max(maxY, it->value);
    }
    QCOMPARE(q->plot->xAxis->range().lower, minX - 5);
    QCOMPARE(q->plot->xAxis->range().upper, maxX + 35);
    QCOMPARE(q->plot->yAxis->range().lower, minY - 2);
    QCOMPARE(q->plot->yAxis->range().upper, maxY + 2);
    // Chosen again: still the one comet, not drawn twice.
    emit scroll.w->cobsCombo->activated(0);
    // q is still used after the second choice, so the window must stay the same one and not be
    // replaced.
    QCOMPARE(q->plot->graphCount(), 2);
    QVERIFY(QTest::qWaitForWindowExposed(q));
    shoot(q, QStringLiteral("quick-look-neowise"));
}

void TestPlanner::quickLookWithoutElements()
{
    Workspace ws;
    // A single observation of a comet that the element file does not have. Its packed designation,
    // 2099Z9, is to be shown as C/2099 Z9.
    ws.server.serve("/api/obs_list.api",
        "   2099Z9  2026 01 01.45  S  9.5 AU  5.0B    20 > 4   S8 > 1.0    0 ICQ XX ABC01\n");
    ScrollPlanner scroll;
    // The list is filled from the observations alone; missing elements are reported only when the
    // comet is chosen.
    QCOMPARE(scroll.w->cobsCombo->itemText(0), QStringLiteral("C/2099 Z9"));
    emit scroll.w->cobsCombo->activated(0);
    QVERIFY(!scroll.w->quickLook);
    QCOMPARE(ws.shown.titles(), QStringList { "Elements not found" });
    QVERIFY(ws.shown.messages[0].message.contains(QStringLiteral("C/2099 Z9")));
}

void TestPlanner::seasonMapWindow()
{
    Workspace ws;
    ScrollPlanner scroll;
    Planner* p = scroll.w;
    p->startEdit->setText(QStringLiteral("2026/1/3"));
    p->selectedComets = QStringLiteral("24P, 29P, C/2025 A6, 2P, 240P, 10P, 88P, 12P, 141P, 4P");
    p->seasonButton->click();
    QVERIFY(p->seasonMap);
    SeasonMapWindow* m = p->seasonMap;
    // One column for each week: 365 / 7 is a little over 52, so the year needs 53.
    QCOMPARE(m->cells.width(), 53);
    QVERIFY(m->cells.height() >= 1);
    // A June cell is grey (no astronomical darkness at Prague).
    QCOMPARE(m->cells.pixelColor(22, 0), QColor(0xd3, 0xd3, 0xd3));
    // cellText takes days, not columns: 22 * 7 + 1 = 155 lies in column 22, which starts 154 days
    // after 2026/1/3, on June 6. At latitude 50.08 the Sun then gets only about 17 degrees below
    // the horizon, short of the 18 for astronomical darkness. The 0.5 is the middle of row 0.
    QVERIFY(m->cellText(22 * 7 + 1, 0.5).endsWith(QStringLiteral(": no darkness")));
    // A day before the start lies off the map and has no text.
    QVERIFY(m->cellText(-1, 0.5).isEmpty());
    QVERIFY(QTest::qWaitForWindowExposed(m));
    shoot(m, QStringLiteral("season-map"));
}

void TestPlanner::plotSavedAsPng()
{
    Workspace ws;
    ScrollPlanner scroll;
    // The save action belongs to a plot window, so one is opened first, by the user's signal.
    emit scroll.w->cobsCombo->activated(0);
    QVERIFY(scroll.w->quickLook);
    QCOMPARE(scroll.w->quickLook->navigation->saveAction->text(), QStringLiteral("Save PNG"));
    ws.shown.fileAnswers = { ws.work.path() + QStringLiteral("/quick.png") };
    scroll.w->quickLook->navigation->saveAction->trigger();
    // The first four bytes of the PNG signature show that an image was written and not just an
    // empty file.
    QVERIFY(ws.work.read("quick.png").startsWith("\x89PNG"));
}

// Colours of the list without "darkslategrey", again from the first after
// 50 comets; a curve broken where the comet is down; no line and no label
// for a comet below the horizon all night.
void TestPlanner::diagramCurvesColoursAndLabels()
{
    // The list has 50 colours, indices 0 to 49; index 50 starts over at the first and 51 gives the
    // second.
    QCOMPARE(CurveColour(0), QColor::fromString("indigo"));
    QCOMPARE(CurveColour(49), QColor::fromString("darkorange"));
    QCOMPARE(CurveColour(50), CurveColour(0));
    NightTimes night;
    night.times = { 20.6, 21.2, 22.0, 22.8, 2.2, 3.0, 3.8, 4.4 };
    // Hours since the first time, carried across midnight: 2.2 is 2.2 + 24 - 20.6 = 5.6.
    night.elapsed = { 0, 0.6, 1.4, 2.2, 5.6, 6.4, 7.2, 7.8 };
    QList<DiagCurve> curves;
    // No points at all: this curve gets neither graph nor label, but still uses up colour 0.
    curves << DiagCurve { "down", {}, {} };
    // The jump from 3 to 900 in x must break the curve into two graphs, of 3 and 2 points, under a
    // single label.
    curves << DiagCurve { "twice", { 1, 2, 3, 900, 901 }, { 700, 650, 600, 600, 650 } };
    // Fifty curves of one point each, indices 2 to 51, enough to go past the end of the colour
    // list.
    for (int i = 2; i < 52; ++i)
        curves << DiagCurve { QStringLiteral("c%1").arg(i), { double(i * 10) }, { 300.0 } };
    // Declared before the window: a parent deletes its children, and the window is on the stack,
    // so it has to be destroyed first.
    QWidget owner;
    NightDiagramWindow d(&owner, QStringLiteral("Night diagram"), GenerateDiag(night), curves);
    // 52 curves less the one without points.
    QCOMPARE(d.labels.size(), 51);
    QCOMPARE(d.labels[0]->text(), QStringLiteral("twice"));
    QCOMPARE(d.plot->graphCount(), 2 + 50);
    QCOMPARE(d.plot->graph(0)->name(), QStringLiteral("twice"));
    QCOMPARE(d.plot->graph(0)->dataCount(), 3);
    QCOMPARE(d.plot->graph(1)->dataCount(), 2);
    // The colour follows the index of the curve, not of the label. As the first curve has no
    // label, label 0 takes colour 1 and label 50 belongs to curve 51.
    QCOMPARE(d.labels[0]->color(), CurveColour(1));
    QCOMPARE(d.labels[50]->color(), CurveColour(51));
    QCOMPARE(d.labels[50]->color(), CurveColour(1));
    QVERIFY(d.labels[0]->font().bold());
    QCOMPARE(d.labels[0]->positionAlignment(), Qt::AlignLeft | Qt::AlignBottom);
}

// Supplies main() with a QApplication. The moc file is included after it because the Q_OBJECT
// class is declared in this source file and not in a header; without it the class would not link.
QTEST_MAIN(TestPlanner)
#include "test_plannerwindow.moc"
