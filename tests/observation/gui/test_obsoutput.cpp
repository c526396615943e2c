// The observation output dialog (visual and CCD forms) and the COBS
// comparison it opens.
#include "observation/gui/obsoutput.h"

#include "observation/gui/cobscomp.h"
#include "observation/gui/compcanavas.h"
#include "observation/gui/visobscanvas.h"
#include "observation/reduction.h"
#include "records/icqcode.h"
#include "support/fakeserver.h"
#include "support/modalwatch.h"
#include "support/scripteddialogs.h"
#include "support/widgetclicks.h"
#include "support/workdir.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Checks ObsOutput, which shows an observation as an ICQ record and readable text beside a plot,
// by building it from fixed input, clicking its buttons and reading back its widgets, files and
// messages. The helpers supply one comet observation in a visual form with three reference stars
// and a CCD form with a growth curve and Afrho rows. Tests that touch files or services first
// create a temporary folder, a dialog seam and, where needed, a fake server, because the button
// handlers use them during the click. The COBS tests also start a ModalWatch before the click,
// since the comparison is modal and has to be inspected and closed from inside it.
const QString kShots = "observation/";

// Builds the record through icqcode, so the tests compare the dialog with whatever build_line()
// gives and need no hand-written column layout. The comet, date, time and code repeat the plot
// titles below; change them together.
QString NeowiseRecord()
{
    icqcode own { .comet = "C/2020 F3",
        .date = "2020/07/15",
        .time = "02:30",
        .extinct = "w",
        .method = "S",
        .mag = 2.5,
        .uncsign = ":",
        .magsrc = "TK",
        .apert = 200,
        .ttype = "L",
        .focl = 5,
        .zoom = 38,
        .coma = 8.5,
        .dc = "5/",
        .obscode = "ICQxx",
        .obsnote = "Comet Alt.:35.27 AS:-1.0,1.0,2.0 Star mags:2.0,2.9,3.5 A,B,C\n" };
    return own.build_line().record;
}

// Describes the same observation as NeowiseRecord() in readable form: 02:30 is 2.5/24 = 0.10 of a
// day, hence 15.10, and the aperture of 200 becomes 20.0 cm. The dialog gets this text ready made,
// so nothing here checks that the two agree.
const QString kReadable = "C/2020 F3 (NEOWISE):\n2020  Jul.  15.10  UT: m1= 2.5, Dia.=8.5', "
                          "DC=5/, 20.0-cm Newtonian reflector (38x), Tail: 1.3 deg. in p.a. 300 "
                          "deg.\n[Comet Alt.:35.27\n] (Ana Kos, Home)";

// Takes the points and the fitted line from the real reduction of three stars. The star values run
// from -1 to 2 and the magnitudes from 2.0 to 3.5, and visualForm() relies on these limits for its
// axis ranges. The Afrho lists stay empty.
PlotRecord VisualPlot()
{
    const RefStars stars { { .value = -1, .mag = 2.0 }, { .value = 1, .mag = 2.9 },
        { .value = 2, .mag = 3.5 } };
    const VisualReduction red = ProcessObs(stars, "No Extinction", 35, 0);
    return PlotRecord { .x = red.x,
        .y = red.y,
        .lineX = red.lineX,
        .lineY = red.lineY,
        .mag = red.mag,
        .title = "C/2020 F3 2020/07/15 02:30 ICQxx" };
}

PlotRecord GrowthPlot()
{
    // The mag field holds kGrowthCurve here instead of a measured magnitude, and
    // ccdFormWithAfrho() expects no comet point for such a plot.
    PlotRecord plot { .mag = kGrowthCurve, .title = "C/2020 F3 2020/07/15 02:30 ICQxx" };
    for (int i = 0; i < 8; ++i) {
        const double radius = 4000.0 + 4000.0 * i;
        // Odd points lie 0.05 mag off the line, so points and line differ. For i = 1 the radius is
        // 8000, the line gives 9.0 - 1.8 * log10(2) = 8.458 and the point 8.508.
        const double mag = 9.0 - 1.8 * std::log10(radius / 4000.0) + 0.05 * (i % 2);
        plot.x << radius;
        plot.y << mag;
        plot.lineX << radius;
        plot.lineY << 9.0 - 1.8 * std::log10(radius / 4000.0);
        // Afrho covers only part of the radii: 4000 to 24000 km pass, 28000 and 32000 do not. That
        // leaves six Afrho points against eight magnitudes, so a mix-up of the two lists shows in
        // the counts.
        if (radius < 25000) {
            plot.afrad << radius;
            plot.afrho << 2400.0 + 120.0 * i;
        }
    }
    return plot;
}

// Makes one table row for each Afrho point, in the same order, so the last row is the 24000 km one
// with an Afrho of 3000. The Julian date matches the observation: 2459045.5 is 0h on 15 July 2020,
// and 02:30 adds 0.10417.
QList<AfrhoRow> Rows(const PlotRecord& plot)
{
    QList<AfrhoRow> rows;
    for (qsizetype i = 0; i < plot.afrad.size(); ++i)
        rows << AfrhoRow { .comet = "C/2020 F3",
            .jd = 2459045.60417,
            .r = 0.701,
            .delta = 0.693,
            .phase = 44.57,
            .band = "R",
            .radiusKm = plot.afrad[i],
            .afrho = plot.afrho[i],
            .error = 12.3 };
    return rows;
}

// A dialog seam that records the save dialog's arguments and answers it.
class SaveAnswer final : public Dialogs {
public:
    // Installs itself for as long as it lives, so it must be created before the button is clicked.
    // The destructor sets nullptr and does not bring back an earlier seam, so two of these cannot
    // be nested.
    SaveAnswer() { setDialogs(this); }
    ~SaveAnswer() override { setDialogs(nullptr); }
    // The first three keep the arguments of the latest save request, while answer is what the next
    // one returns. Left empty, it stands for a cancelled dialog.
    QString caption, dir, filter, answer;
    QList<ShownMessage> messages;
    void message(const ShownMessage& shown) override { messages << shown; }
    bool question(const QString&, const QString&) override { return false; }
    std::optional<QString> getText(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> getItem(const QString&, const QString&, const QStringList&, int) override
    {
        return std::nullopt;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString& c, const QString& d, const QString& f, bool) override
    {
        caption = c;
        dir = d;
        filter = f;
        return answer;
    }
};

} // namespace

// QtTest runs the private slots one by one, except that a slot ending in _data only feeds rows to
// the test of the same name. Each test builds its own dialog, so none depends on what another left
// behind.
class TestObsOutput : public QObject {
    Q_OBJECT
private slots:
    void visualForm();
    void ccdFormWithAfrho();
    void ccdBandCHasNoTableNorAxis();
    void appendTwice();
    void appendFailsAndRecordStaysShown();
    void saveFigure();
    void saveFigureFailureReported();
    void cobsComparisonFromTheButton();
    void cobsComparisonUnknownComet();
    void cobsComparisonWithoutCobsSaysWhy_data();
    void cobsComparisonWithoutCobsSaysWhy();
    void cobsComparisonWithoutObservationsFitsNothing();
};

void TestObsOutput::visualForm()
{
    ObsOutput dialog(NeowiseRecord(), kReadable, "ICQxx", VisualPlot());
    QCOMPARE(dialog.windowTitle(), QString("Observation output C/2020 F3 2020/07/15 02:30 ICQxx"));
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    // The whole text is compared, so this also proves that the visual form adds no Afrho section
    // after the readable report.
    QCOMPARE(dialog.text->toPlainText(),
        "ICQ Code:\n" + NeowiseRecord() + "\nCometObs format:\n" + kReadable);
    QVERIFY(dialog.text->isReadOnly());
    QVERIFY(dialog.text->minimumWidth() >= 600 && dialog.text->minimumHeight() >= 160);
    QCOMPARE(dialog.canvas->size(), QSize(500, 400));
    QCOMPARE(dialog.canvas->xAxis->label(), QString("Argelander degree"));
    QCOMPARE(dialog.canvas->yAxis->label(), QString("Magnitude"));
    QVERIFY(dialog.canvas->yAxis->rangeReversed());
    // Both axes reach one unit past the stars: degrees -1 to 2 give -2 to 3, and magnitudes 2.0 to
    // 3.5 give 1.0 to 4.5. The magnitude axis is reversed because smaller magnitudes are brighter.
    QCOMPARE(dialog.canvas->xAxis->range().lower, -2.0);
    QCOMPARE(dialog.canvas->xAxis->range().upper, 3.0);
    QCOMPARE(dialog.canvas->yAxis->range().lower, 1.0);
    QCOMPARE(dialog.canvas->yAxis->range().upper, 4.5);
    QVERIFY(dialog.canvas->comet != nullptr);
    // The comet is the zero point of the Argelander scale, so its marker sits at degree 0 and its
    // height is the reduced magnitude.
    QCOMPARE(dialog.canvas->comet->data()->at(0)->key, 0.0);
    QVERIFY(!dialog.canvas->yAxis2->visible());
    QVERIFY(dialog.canvas->afrho == nullptr);
    const QStringList buttons { dialog.cobsButton->text(), dialog.saveButton->text(),
        dialog.appendButton->text(), dialog.closeButton->text() };
    QCOMPARE(buttons,
        (QStringList { "COBS data comparison", "Save figure", "Append ICQ code", "Close" }));
    dialog.show();
    // The window has to be on screen before the picture is taken, or the shot could miss the final
    // layout.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    SaveShot(dialog, kShots + "obsoutput_visual.png");
}

void TestObsOutput::ccdFormWithAfrho()
{
    const PlotRecord plot = GrowthPlot();
    ObsOutput dialog(NeowiseRecord(), kReadable, "ICQxx", plot, Rows(plot));
    const QString text = dialog.text->toPlainText();
    QVERIFY(text.contains(kReadable + "\n\nAfrho output:\n" + AfrhoHeader() + "\n"));
    // Together with the header check above, this shows that the table starts right after the
    // report and that the last row closes the text.
    QVERIFY(text.endsWith(AfrhoTableLine(Rows(plot).back())));
    QCOMPARE(dialog.canvas->xAxis->label(), QString("Radius (km)"));
    QCOMPARE(dialog.canvas->xAxis->range().lower, 0.0);
    // The upper limit is the largest radius plus one, 32001 km here, so it must come from the
    // magnitude points and not from the shorter Afrho list.
    QCOMPARE(dialog.canvas->xAxis->range().upper, plot.x.back() + 1);
    QVERIFY(dialog.canvas->comet == nullptr);
    QVERIFY(dialog.canvas->yAxis2->visible());
    QCOMPARE(dialog.canvas->yAxis2->label(), QString("Afrho (cm)"));
    QCOMPARE(dialog.canvas->yAxis2->labelColor(), QColor(Qt::blue));
    QCOMPARE(dialog.canvas->yAxis2->tickLabelColor(), QColor(Qt::blue));
    QCOMPARE(dialog.canvas->yAxis2->tickLengthOut(), 0);
    QVERIFY(dialog.canvas->afrho != nullptr);
    // Afrho values are in the thousands while magnitudes are near 9, so the graph must hang on the
    // second axis. On the left axis it would lie far outside the range.
    QCOMPARE(dialog.canvas->afrho->valueAxis(), dialog.canvas->yAxis2);
    QCOMPARE(dialog.canvas->afrho->dataCount(), plot.afrad.size());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    SaveShot(dialog, kShots + "obsoutput_ccd.png");
}

void TestObsOutput::ccdBandCHasNoTableNorAxis()
{
    // The plot still carries its six Afrho points and only the row list is empty. The table and
    // the right axis therefore have to depend on the rows, not on the points in the plot.
    ObsOutput dialog(NeowiseRecord(), kReadable, "ICQxx", GrowthPlot(), {});
    QVERIFY(!dialog.text->toPlainText().contains("Afrho output"));
    QVERIFY(!dialog.canvas->yAxis2->visible());
}

void TestObsOutput::appendTwice()
{
    TempWorkDir work;
    ScriptedDialogs shown;
    ObsOutput dialog(NeowiseRecord(), kReadable, "ICQxx", VisualPlot());
    dialog.appendButton->click();
    // A second click adds the record again. The file is appended to, not replaced, and duplicates
    // are not filtered out.
    dialog.appendButton->click();
    QVERIFY(shown.messages.isEmpty());
    // The file takes its name from the observer code given to the dialog and lands in the current
    // folder, which TempWorkDir provides.
    QCOMPARE(work.read("ICQxx.txt"), (NeowiseRecord() + NeowiseRecord()).toUtf8());
}

void TestObsOutput::appendFailsAndRecordStaysShown()
{
    TempWorkDir work;
    ScriptedDialogs shown;
    // A folder in the file's place: the append fails whoever runs the test.
    QVERIFY(QDir(work.path()).mkdir("ICQxx.txt"));
    ObsOutput dialog(NeowiseRecord(), kReadable, "ICQxx", VisualPlot());
    dialog.show();
    dialog.appendButton->click();
    QCOMPARE(shown.messages.size(), 1);
    QCOMPARE(shown.messages[0].type, 1);
    QCOMPARE(shown.messages[0].title, QString("Errors were encountered"));
    QVERIFY(shown.messages[0].message.contains("./ICQxx.txt"));
    // After a failed append the window stays open with the record in it, so the observer can still
    // copy the line by hand.
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.text->toPlainText().contains(NeowiseRecord()));
}

void TestObsOutput::saveFigure()
{
    TempWorkDir work;
    SaveAnswer answers;
    ObsOutput dialog(NeowiseRecord(), kReadable, "ICQxx", VisualPlot());
    dialog.saveButton->click(); // cancelled: nothing written
    QCOMPARE(answers.caption, QString("Save file"));
    // The proposed name is the plot title with slashes and colons turned into hyphens and spaces
    // into underscores: "C/2020 F3 2020/07/15 02:30" becomes "C-2020_F3_2020-07-15_02-30".
    QCOMPARE(answers.dir, QString("./C-2020_F3_2020-07-15_02-30_ICQxx.png"));
    QCOMPARE(answers.filter, QString("png (*.png)"));
    QVERIFY(QDir(work.path()).entryList(QDir::Files).isEmpty());

    answers.answer = work.path() + "/figure.png";
    dialog.saveButton->click();
    QVERIFY(answers.messages.isEmpty());
    // Reading the file back proves that it is a real image, and its size must equal that of the
    // canvas on screen.
    QImage saved(answers.answer);
    QCOMPARE(saved.size(), QSize(500, 400));
}

void TestObsOutput::saveFigureFailureReported()
{
    TempWorkDir work;
    SaveAnswer answers;
    // No file can be created below a plain file, so saving fails whatever rights the user running
    // the test has.
    work.write("plain-file", "x");
    answers.answer = work.path() + "/plain-file/figure.png"; // parent is a file
    ObsOutput dialog(NeowiseRecord(), kReadable, "ICQxx", VisualPlot());
    dialog.saveButton->click();
    QCOMPARE(answers.messages.size(), 1);
    QCOMPARE(answers.messages[0].title, QString("Errors were encountered"));
    QVERIFY(answers.messages[0].message.contains("plain-file/figure.png"));
}

void TestObsOutput::cobsComparisonFromTheButton()
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    // The comparison needs the orbital elements of the comet, read from this path under the
    // current folder. Without the file it stops before any download, as the unknown-comet test
    // shows.
    work.write("config-files/Elements.txt", readTestData("records/Elements.txt"));
    server.serveFile("/api/obs_list.api", testData("services/obs_list_C2020F3.icq"));
    PointServicesAt(server, 5);

    ObsOutput dialog(NeowiseRecord(), kReadable, "ICQxx", VisualPlot());
    QString title;
    // Starting at -1 makes the test fail when the callback never runs, since even an empty graph
    // would count 0.
    int ccd = -1, visual = -1, curve = -1;
    QString legendText;
    bool sortedByDate = false;
    bool found = false;
    // Runs while the button click is still waiting for the modal window. Results are copied into
    // locals because the comparison is closed at the end of the callback, and any other modal is
    // rejected so that the test cannot hang.
    ModalWatch watch([&](QWidget* modal) {
        auto* comparison = qobject_cast<COBSComp*>(modal);
        if (!comparison) {
            RejectDialog(modal);
            return;
        }
        title = comparison->windowTitle();
        CompCanavas* canvas = comparison->canvas;
        ccd = canvas->ccd->dataCount();
        visual = canvas->visual->dataCount();
        curve = canvas->curve->dataCount();
        // COBS lists come newest first; the plot holds them by date, or it
        // would draw nothing of them.
        QVector<double> keys;
        for (auto it = canvas->visual->data()->constBegin();
             it != canvas->visual->data()->constEnd(); ++it)
            keys << it->key;
        // Sorted keys alone would not show that dates share a scale with the curve. The earliest
        // visual point must therefore also lie before point 300, the middle of the 600 curve
        // points.
        sortedByDate = std::is_sorted(keys.cbegin(), keys.cend())
            && canvas->visual->data()->keyRange(found).lower < canvas->curve->data()->at(300)->key;
        legendText = canvas->curve->name();
        SaveShot(*comparison, kShots + "cobscomp.png");
        comparison->closeButton->click();
    });
    dialog.cobsButton->click();
    QCOMPARE(title, QString("COBS comparison"));
    QCOMPARE(watch.seen, QStringList { "COBSComp" });
    QCOMPARE(ccd, 25);
    QCOMPARE(visual, 175);
    QCOMPARE(curve, 600);
    QVERIFY(sortedByDate);
    QVERIFY(legendText.startsWith("H0=7.5") && legendText.endsWith("n=5.00"));
    // One request supplies both series, 25 CCD and 175 visual points. Its dates reach 30 days to
    // each side of 15 July: 15 June and 14 August.
    QCOMPARE(server.requests().size(), 1);
    QVERIFY(
        server.requests()[0].contains("des=C/2020%20F3&from_date=2020-06-15&to_date=2020-08-14"));
    QVERIFY(shown.messages.isEmpty());
}

void TestObsOutput::cobsComparisonUnknownComet()
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    // The folder holds no elements file, so the lookup of the comet fails. The server is there
    // only to prove that no request is sent in that case.
    PointServicesAt(server, 5);
    ObsOutput dialog(NeowiseRecord(), kReadable, "ICQxx", VisualPlot());
    ModalWatch watch(RejectDialog);
    dialog.cobsButton->click();
    QVERIFY(watch.seen.isEmpty());
    QCOMPARE(shown.titles(), QStringList { "Elements not found" });
    QVERIFY(server.requests().isEmpty());
}

void TestObsOutput::cobsComparisonWithoutCobsSaysWhy_data()
{
    QTest::addColumn<int>("status"); // 0: nothing listens
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("said");
    // The expected text stops before the port, so the test does not depend on which port is in
    // use.
    QTest::newRow("nothing_listens") << 0 << "Service not reached"
                                     << "COBS could not be reached (http://127.0.0.1:";
    QTest::newRow("server_error") << 500 << "Service error"
                                  << "COBS answered with an error (http://127.0.0.1:";
}

// A failed download opens no comparison (a plot of the own point alone with
// a "nan" curve) but says which service failed and why.
void TestObsOutput::cobsComparisonWithoutCobsSaysWhy()
{
    QFETCH(int, status);
    QFETCH(QString, title);
    QFETCH(QString, said);
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    // With the elements present, the lookup succeeds and the download is the only step that can
    // fail.
    work.write("config-files/Elements.txt", readTestData("records/Elements.txt"));
    if (status == 0) {
        PointServicesAtNothing();
    } else {
        server.serveStatus("/api/obs_list.api", status, "Internal Server Error");
        PointServicesAt(server, 5);
    }
    ObsOutput dialog(NeowiseRecord(), kReadable, "ICQxx", VisualPlot());
    ModalWatch watch(RejectDialog);
    dialog.cobsButton->click();
    QVERIFY(watch.seen.isEmpty());
    QCOMPARE(shown.titles(), QStringList { title });
    QCOMPARE(shown.messages[0].type, 1);
    QVERIFY2(shown.messages[0].message.startsWith(said), qPrintable(shown.messages[0].message));
    // The message must carry the cause as well as the service: a refused connection when nothing
    // listens, the HTTP status when the server answered.
    QVERIFY(shown.messages[0].message.contains(status == 0 ? "refused" : "HTTP status 500"));
}

// COBS answers, but with no observation in the 60 days: the plot shows the
// own point, no curve and no "nan" label, and says that nothing was fitted.
void TestObsOutput::cobsComparisonWithoutObservationsFitsNothing()
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    work.write("config-files/Elements.txt", readTestData("records/Elements.txt"));
    // An empty body in a successful answer is not a download error, so the comparison must open
    // here, unlike in the test above.
    server.serve("/api/obs_list.api", "");
    PointServicesAt(server, 5);

    ObsOutput dialog(NeowiseRecord(), kReadable, "ICQxx", VisualPlot());
    int own = -1, curve = -1, legendItems = -1;
    QStringList legendNames;
    QString note;
    ModalWatch watch([&](QWidget* modal) {
        auto* comparison = qobject_cast<COBSComp*>(modal);
        if (!comparison) {
            RejectDialog(modal);
            return;
        }
        CompCanavas* canvas = comparison->canvas;
        own = canvas->own->dataCount();
        curve = canvas->curve->dataCount();
        // The total is compared along with the names, because the loop below skips legend items
        // that belong to no plottable. Three of each means that no extra entry, such as one for
        // the missing curve, is left.
        legendItems = canvas->upperLegend->itemCount();
        for (int i = 0; i < canvas->upperLegend->itemCount(); ++i)
            if (auto* item = qobject_cast<QCPPlottableLegendItem*>(canvas->upperLegend->item(i)))
                legendNames << item->plottable()->name();
        // The label may be absent. An empty string then fails the comparison at the end instead of
        // crashing inside the callback.
        note = canvas->noFit ? canvas->noFit->text() : QString();
        SaveShot(*comparison, kShots + "cobscomp_empty.png");
        comparison->closeButton->click();
    });
    dialog.cobsButton->click();
    QCOMPARE(watch.seen, QStringList { "COBSComp" });
    QVERIFY(shown.messages.isEmpty());
    QCOMPARE(own, 1);
    QCOMPARE(curve, 0);
    QCOMPARE(legendItems, 3);
    QCOMPARE(legendNames, (QStringList { "Your obs.", "CCD", "Visual" }));
    for (const QString& name : legendNames)
        QVERIFY(!name.contains("nan"));
    QCOMPARE(note, QString("No COBS observations from 2020-06-15 to 2020-08-14: no light curve fitted"));
}

// Supplies main() with an application object, which widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestObsOutput)
#include "test_obsoutput.moc"
