// The analyzer workspace against the fake COBS and MPC: select, load,
// Analyse, Save, the axis changes, the settings dialog and the MPC
// selection dialog; messages of the refused inputs.
#include "analysis/gui/analysissettings.h"
#include "analysis/gui/figurecanvas.h"
#include "analysis/gui/mpcfilter.h"
#include "analysis/gui/scrollanalyzer.h"
#include "common/numtext.h"
#include "ephemeris/datetext.h"
#include "records/obsfiles.h"
#include "support/fakeserver.h"
#include "support/modalwatch.h"
#include "support/scripteddialogs.h"
#include "support/widgetclicks.h"
#include "support/workdir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

#include <cmath>

namespace {

// Folder prefix that shoot() puts before each picture's name.
const QString kShots = QStringLiteral("analysis/");

// Reads a whole test data file. A missing file aborts the run, since an empty result would look
// like a service or catalogue with nothing in it.
QByteArray dataFile(const QString& relative)
{
    QFile file(testData(relative));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test data %s", qPrintable(relative));
    return file.readAll();
}

void shoot(QWidget* widget, const QString& name)
{
    SaveShot(*widget, kShots + name);
}

// The curves (lines) and point graphs drawn on the light-curve canvas.
int curveCount(QCustomPlot* plot)
{
    int n = 0;
    // qobject_cast gives null for plottables of another type, such as point graphs, so only
    // QCPCurve objects are counted.
    for (int i = 0; i < plot->plottableCount(); ++i)
        n += qobject_cast<QCPCurve*>(plot->plottable(i)) ? 1 : 0;
    return n;
}

// Counts the dashed curves that really draw a line. A curve with no point or a single one is
// skipped, so it cannot pass for a drawn formula.
int dashedCurves(QCustomPlot* plot)
{
    int n = 0;
    for (int i = 0; i < plot->plottableCount(); ++i)
        if (auto* c = qobject_cast<QCPCurve*>(plot->plottable(i)))
            n += c->pen().style() == Qt::DashLine && c->dataCount() > 1 ? 1 : 0;
    return n;
}

} // namespace

// Each slot runs against its own working directory, message recorder and fake server. The tests
// call the Analyzer's button_click methods directly and read its public fields and state; where a
// click opens a dialog, a ModalWatch callback operates it.
class TestAnalyzer : public QObject {
    Q_OBJECT

private:
    // The three pointers are owned here: setUpWork() creates them and cleanup() deletes them. An
    // Analyzer is a local of its slot, so it is gone before they are deleted.
    TempWorkDir* work = nullptr;
    ScriptedDialogs* shown = nullptr;
    FakeServer* server = nullptr;

    // A working directory with the catalogue, services pointed at the fake:
    // COBS answers the NEOWISE list for C/2020 F3 and nothing otherwise.
    void setUpWork()
    {
        // Created first, because the directories and catalogue files below are written into it.
        work = new TempWorkDir;
        shown = new ScriptedDialogs;
        server = new FakeServer;
        QDir(work->path()).mkpath("config-files");
        QDir(work->path()).mkpath("comet-data");
        work->write("config-files/Elements.txt", dataFile("records/Elements.txt"));
        work->write("config-files/CometData.dat", dataFile("records/CometData_2P.dat"));
        // The handler runs long after this function has returned, so it captures the bytes by
        // value.
        const QByteArray neowise = dataFile("services/obs_list_C2020F3.icq");
        server->setHandler("/api/obs_list.api", [neowise](const QString& query) {
            FakeAnswer a;
            // The comet arrives percent-encoded, with %20 for the space. A request for page 2 gets
            // an empty body, so the list ends there and the same observations are not served
            // twice.
            if (query.contains("des=C/2020%20F3") && !query.contains("page=2"))
                a.body = neowise;
            return a;
        });
        server->serve("/db_search/show_object", dataFile("records/mpc_show_object_2P.html"));
        // Must be done before a test builds an Analyzer, since opening one already sends a request
        // to COBS.
        PointServicesAt(*server);
    }

    // Selects NEOWISE: the missing local file is loaded from the fake COBS.
    void selectNeowise(Analyzer& w)
    {
        // The answer is queued first because the click asks for the comet's name and takes it from
        // this list.
        shown->textAnswers.push_back("C/2020 F3");
        w.button_click_select();
    }

    void choose(Analyzer& w, int kind)
    {
        // Setting the index from code does not emit QComboBox::activated, which is reserved for a
        // user's choice, so the handler is called explicitly.
        w.xChoice->setCurrentIndex(kind);
        w.onActivatedXAxis(kind);
    }

private slots:
    // QtTest calls init() before every test function and every data row, and cleanup() after it,
    // so no file, message or handler carries over.
    void init() { setUpWork(); }
    void cleanup()
    {
        // Deleted in the reverse of the order in which they were created.
        delete server;
        delete shown;
        delete work;
    }

    void openingRefreshesTheRecentObservations()
    {
        Analyzer w;
        QVERIFY(server->requests().size() >= 1);
        // The request comes from the constructor alone, as nothing has been clicked yet.
        QVERIFY(server->requests().first().startsWith("/api/obs_list.api?"));
        QCOMPARE(w.state.settings, InitialSettings());
    }

    void selectLoadAnalyseSave()
    {
        Analyzer w;
        w.resize(1100, 640);
        selectNeowise(w);
        // Selecting a comet without a local file first reports that, then loads from the service
        // and reports success. Only the first two titles are compared.
        QCOMPARE(shown->titles().mid(0, 2),
            (QStringList { "Local data missing", "Magnitude data loaded" }));
        QCOMPARE(shown->messages[0].message, QStringLiteral("Load data from COBS or MPC first"));
        QCOMPARE(w.cometField->text(), QStringLiteral("C/2020 F3"));
        QCOMPARE(w.regularBox->toPlainText(), QStringLiteral("H0= 7.50 mag, n= 5.20 [inf, inf]"));
        // The same 203 observations that the row tests get from this file; the statistics line
        // after the fit must show this number again.
        QCOMPARE(w.state.rows.size(), 203);
        QCOMPARE(w.state.returns.size(), 1);
        QVERIFY(w.xFrom->text().startsWith("2020/"));
        QVERIFY(w.canvas->title->text().startsWith("Light curve of: "));
        // Only the regular formula is drawn so far. The fitted formula comes as a second, dashed
        // curve after Analyse.
        QCOMPARE(curveCount(w.canvas), 1);
        QVERIFY(w.canvas->yAxis->rangeReversed());

        w.button_click_analyse();
        // One fit writes two lines: the formula and, below it, the statistics in parentheses.
        const QStringList box = w.additionalBox->toPlainText().split('\n');
        QCOMPARE(box.size(), 2);
        QVERIFY(box[0].startsWith("H0="));
        QVERIFY(box[1].startsWith("(number:  203, +/-:"));
        QCOMPARE(dashedCurves(w.canvas), 1);
        QCOMPARE(w.canvas->legend->itemCount(), 2); // regular and additional formula
        shoot(&w, "neowise_date.png");

        // Counted beforehand, so the check below proves that Save raises exactly one message.
        const int before = shown->messages.size();
        w.button_click_save();
        QCOMPARE(shown->messages.size(), before + 1);
        QCOMPARE(shown->messages.last().title, QStringLiteral("Success"));
        QCOMPARE(shown->messages.last().message, QStringLiteral("Magnitude parameters saved"));
        // What is saved is the regular formula shown above, 7.50 and 5.20, with both open ends
        // written as inf. The file must hold this one line and nothing else.
        QCOMPARE(
            work->read("config-files/MagParams.dat"), QByteArray("C/2020 F3,7.50,5.20,inf,inf\n"));
    }

    void axisChangesDateDaysDistanceLogDistance()
    {
        Analyzer w;
        w.resize(1100, 640);
        selectNeowise(w);
        const double t = w.state.perihelions[0].jd;
        // The date limits are kept before the axis changes, since the fields are overwritten and
        // the expected day values are worked out from them.
        const QString from = w.xFrom->text(), to = w.xTo->text();

        choose(w, kAxisDays);
        // A date limit becomes its Julian date less that of perihelion, rounded to three decimals.
        // With perihelion on 2020/07/04.0539, a limit of 2020/04/01.00 would read -94.054.
        QCOMPARE(w.xFrom->text(), PlainNumber(RoundHalfAway(eDatetoJday(from) - t, 3)));
        QCOMPARE(w.xTo->text(), PlainNumber(RoundHalfAway(eDatetoJday(to) - t, 3)));
        QCOMPARE(w.canvas->xAxis->label(), QStringLiteral("Days from T"));
        QVERIFY(w.canvas->plottableCount() > 1);

        choose(w, kAxisR);
        const double rFrom = w.xFrom->text().toDouble(), rTo = w.xTo->text().toDouble();
        // The comet's perihelion distance is about 0.295, so a lower limit under 0.29 would be a
        // distance it never reaches.
        QVERIFY(rFrom > 0.29 && rFrom < rTo);
        w.button_click_analyse();
        QCOMPARE(dashedCurves(w.canvas), 1);
        // The regular curve and the dashed fit must both be there; the count is only a lower
        // bound.
        QVERIFY(curveCount(w.canvas) >= 2);
        shoot(&w, "neowise_r.png");

        choose(w, kAxisLogR);
        // The logarithm is taken of the value as the field showed it, already rounded, and is then
        // rounded itself: a limit of 2 would turn into 0.301.
        QCOMPARE(w.xTo->text(), PlainNumber(RoundHalfAway(std::log10(rTo), 3)));
        QVERIFY(dashedCurves(w.canvas) == 1);

        // Going back to dates from a logarithm of distance has to restore real dates, here within
        // 2020 again.
        choose(w, kAxisDate);
        QVERIFY(w.xFrom->text().startsWith("2020/"));
        // previousKind records the axis kind in which the limit fields are currently written; the
        // next axis change converts from it.
        QCOMPARE(w.previousKind, int(kAxisDate));
    }

    void asymmetricFitDrawsBlackAndRedDashedCurves()
    {
        Analyzer w;
        selectNeowise(w);
        // Set directly in the state, without the dialog. It makes Analyse fit the two sides of
        // perihelion separately.
        w.state.settings[kAsymmetry] = 1;
        w.button_click_analyse();
        const QStringList box = w.additionalBox->toPlainText().split('\n');
        // Two fits of two lines each, so the formulas stand at indices 0 and 2 and their
        // statistics at 1 and 3.
        QCOMPARE(box.size(), 4);
        QVERIFY(box[0].startsWith("H0=") && box[2].startsWith("H0="));
        // The first formula ends at 0.0 and the second starts there: the two ranges meet at
        // perihelion.
        QVERIFY(box[0].endsWith(",    0.0]"));
        QVERIFY(box[2].contains("[   0.0,"));
        // Collects the pen colours of the curves that dashedCurves() would count. Which of the two
        // is drawn first is left open.
        QStringList colours;
        for (int i = 0; i < w.canvas->plottableCount(); ++i)
            if (auto* c = qobject_cast<QCPCurve*>(w.canvas->plottable(i)))
                if (c->pen().style() == Qt::DashLine && c->dataCount() > 1)
                    colours << c->pen().color().name();
        QCOMPARE(colours.size(), 2);
        QVERIFY(colours.contains("#000000") && colours.contains("#ff0000"));
    }

    void refusedRangeFieldLeavesThePlot()
    {
        Analyzer w;
        selectNeowise(w);
        const int plottables = w.canvas->plottableCount();
        // There is no month 13, so the field cannot be read as a date.
        w.xTo->setText("2020/13/01");
        w.button_click_refresh();
        QCOMPARE(shown->messages.last().title, QStringLiteral("Input error"));
        QVERIFY(shown->messages.last().message.startsWith("Axis x ranges: To"));
        // The limits are checked before anything is cleared: the old plot stays, and so does the
        // rejected text, which the user can then correct.
        QCOMPARE(w.canvas->plottableCount(), plottables);
        QCOMPARE(w.xTo->text(), QStringLiteral("2020/13/01"));
        // Analyse reads the same fields and refuses them with the same message.
        w.button_click_analyse();
        QVERIFY(shown->messages.last().message.startsWith("Axis x ranges: To"));
        // A malformed additional line is named; the rest is drawn.
        w.xTo->setText("2020/07/20");
        // The second line lacks the "mag," part and the range in brackets. It is quoted at the end
        // of the message, while the first line still gives its dashed curve.
        w.additionalBox->setPlainText("H0=6 mag, n=4 [inf, inf]\nH0=6 n=4\n");
        w.button_click_refresh();
        QCOMPARE(shown->messages.last().title, QStringLiteral("Input error"));
        QVERIFY(shown->messages.last().message.endsWith("H0=6 n=4"));
        QCOMPARE(dashedCurves(w.canvas), 1);
    }

    void axisChangeWithAnUnreadableLimitKeepsTheKind()
    {
        Analyzer w;
        selectNeowise(w);
        // February has no 30th day, so the lower limit cannot be converted to a distance.
        w.xFrom->setText("2020/02/30");
        choose(w, kAxisR);
        QCOMPARE(shown->messages.last().title, QStringLiteral("Input error"));
        QVERIFY(shown->messages.last().message.startsWith("Axis x ranges: From"));
        // choose() had already moved the combo box to the new kind, so the handler must put it
        // back. Otherwise the box would announce distances while the fields still hold dates.
        QCOMPARE(w.xChoice->currentIndex(), int(kAxisDate));
        QCOMPARE(w.previousKind, int(kAxisDate));
        QCOMPARE(w.xFrom->text(), QStringLiteral("2020/02/30"));
    }

    void analyseWithoutAFitKeepsTheBox()
    {
        Analyzer w;
        selectNeowise(w);
        // A formula typed by hand, to show that a failed fit does not clear or replace what is in
        // the box.
        w.additionalBox->setPlainText("H0=6 mag, n=4 [inf, inf]");
        // A valid range that lies before every observation, so the fit has nothing to work on
        // although both fields are readable.
        w.xFrom->setText("2019/05/01");
        w.xTo->setText("2019/05/02");
        w.button_click_analyse();
        QCOMPARE(shown->messages.last().message, QStringLiteral("Not enough observations to fit"));
        QCOMPARE(w.additionalBox->toPlainText(), QStringLiteral("H0=6 mag, n=4 [inf, inf]"));
        // The same range drawn: no row passes, the curves and limits stay.
        w.button_click_refresh();
        // Checked for null before its text is read; the message item exists here because no
        // observation is left to draw.
        QVERIFY(w.canvas->message);
        QCOMPARE(w.canvas->message->text(), QStringLiteral("No observation passes the filters"));
        QCOMPARE(w.xFrom->text(), QStringLiteral("2019/05/01"));
    }

    void messagesWithoutAComet()
    {
        Analyzer w;
        // No comet is chosen, so each of these four buttons has to refuse with a message of its
        // own.
        w.button_click_save();
        w.button_click_analyse();
        w.button_click_cobs();
        w.button_click_mpc();
        // A designation that is not in the elements file, so the selection itself fails.
        shown->textAnswers.push_back("C/2099 Z9");
        w.button_click_select();
        // The titles follow the order of the calls, which is why index 0 below belongs to Save and
        // index 4 to the selection.
        QCOMPARE(shown->titles(),
            (QStringList { "Errors were encountered", "Errors were encountered", "No comet loaded",
                "No comet loaded", "Comet error" }));
        QCOMPARE(shown->messages[0].message, QStringLiteral("Fill all required fields!"));
        QCOMPARE(shown->messages[4].message,
            QStringLiteral("Elements not found! Add this comet first."));
        QVERIFY(w.cometField->text().isEmpty());
        // Settings before any data edit the initial lists; nothing is drawn.
        ModalWatch watch([](QWidget* modal) {
            auto* dialog = qobject_cast<setupobs::TabDialog*>(modal);
            QVERIFY(dialog);
            dialog->mainTab->asymmetry->setChecked(true);
            dialog->okButton->click();
        });
        w.button_click_settings();
        // The OK of the dialog reaches the state even though no observations are loaded.
        QCOMPARE(w.state.settings[kAsymmetry], 1.0);
        QCOMPARE(w.canvas->plottableCount(), 0);
    }

    void settingsOkAndCancel()
    {
        Analyzer w;
        selectNeowise(w);
        // A copy, used both to show that Cancel changes nothing and as the base of the list
        // expected after OK.
        const AnalysisSettings before = w.state.settings;
        // Cancel discards every change.
        {
            // The block ends this watch before the next one is made, so the two callbacks cannot
            // both act on the second dialog.
            ModalWatch watch([](QWidget* modal) {
                auto* dialog = qobject_cast<setupobs::TabDialog*>(modal);
                QVERIFY(dialog);
                dialog->generalTab->uncertain->setChecked(true);
                // Changed on another tab than the box above, so that Cancel has to drop settings
                // and kinds alike.
                dialog->itemTab->checks[0]->setChecked(false);
                dialog->cancelButton->click();
            });
            w.button_click_settings();
            // Confirms that exactly one dialog was handled; without this, a callback that never
            // ran would leave its checks unnoticed.
            QTRY_COMPARE(watch.seen.size(), 1);
        }
        QCOMPARE(w.state.settings, before);
        QCOMPARE(w.state.kinds, InitialKinds());
        // A band that is not above 0 keeps the dialog open with a message;
        // then OK with a correct band.
        {
            ModalWatch watch([this](QWidget* modal) {
                auto* dialog = qobject_cast<setupobs::TabDialog*>(modal);
                QVERIFY(dialog);
                // Brings each of the five tabs to the front in turn and takes its picture before
                // anything is edited.
                for (int i = 0; i < 5; ++i) {
                    dialog->tabs->setCurrentIndex(i);
                    shoot(dialog, QStringLiteral("settings_tab%1.png").arg(i + 1));
                }
                dialog->generalTab->border->setChecked(true);
                // Zero is the limit case: the band must be greater than 0, so OK is refused while
                // the border filter is on.
                dialog->generalTab->band->setText("0");
                dialog->okButton->click();
                // The refused OK leaves the dialog open, so the correction can be made in the same
                // dialog and seen holds a single entry.
                QVERIFY(dialog->isVisible());
                QCOMPARE(shown->messages.last().title, QStringLiteral("Input error"));
                dialog->generalTab->band->setText("2.5");
                dialog->mainTab->fixedSlope->setChecked(true);
                dialog->mainTab->slope->setText("3");
                dialog->okButton->click();
            });
            w.button_click_settings();
            QTRY_COMPARE(watch.seen.size(), 1);
        }
        // Starts from the earlier list and changes four entries, so any other setting that OK
        // altered would fail the comparison.
        AnalysisSettings expected = before;
        expected[kBorderFilter] = 1;
        expected[kBorderBand] = 2.5;
        expected[kFixedSlope] = 1;
        expected[kSlopeValue] = 3;
        QCOMPARE(w.state.settings, expected);
        QStringList kinds;
        for (const KindEntry& k : w.state.kinds)
            kinds << k.kind;
        // OK hands the kinds back in name order, unlike the order of InitialKinds() that survived
        // the Cancel above.
        QCOMPARE(kinds, (QStringList { "ccd", "mpcn", "mpct", "vis" }));
        // The fixed slope reaches the fit.
        w.button_click_analyse();
        QVERIFY(w.additionalBox->toPlainText().startsWith("H0="));
        // The slope 3 entered in the dialog comes back as the formula's n, so it was held fixed
        // and not fitted.
        QVERIFY(w.additionalBox->toPlainText().contains("n= 3.00"));
    }

    void excludingTheReturnTakesNewLimits()
    {
        Analyzer w;
        selectNeowise(w);
        ModalWatch watch([](QWidget* modal) {
            auto* dialog = qobject_cast<setupobs::TabDialog*>(modal);
            QVERIFY(dialog);
            // The comet has a single return, so moving item 0 leaves nothing included.
            dialog->returnTab->included->item(0)->setSelected(true);
            dialog->returnTab->button_click_exclude();
            QCOMPARE(dialog->returnTab->excluded->count(), 1);
            dialog->okButton->click();
        });
        w.button_click_settings();
        QCOMPARE(w.state.returns[0].enabled, 0);
        // No return is enabled, hence no row is left to take axis limits from.
        QVERIFY(w.state.included.isEmpty());
        // The default limits: 100 days around perihelion.
        QCOMPARE(
            w.xFrom->text(), JdaytoDtime(w.state.perihelions[0].jd - 100).toString("yyyy/MM/dd"));
    }

    // Offline, "Load COBS data" and "Load MPC data" leave the stored file of
    // Hale-Bopp (2239 lines, coma- and tail-only records among them) byte
    // for byte as it was, and leave no backup beside it.
    void failedLoadsLeaveTheLocalFile()
    {
        QByteArray elements = dataFile("records/Elements.txt");
        // The elements file of the fixture is extended by the catalogue lines of this comet;
        // without them the selection would be refused as unknown.
        for (const QByteArray& line :
            dataFile("catalogue/CometEls_epoch2024-01-04.txt").split('\n'))
            if (line.contains("C/1995 O1"))
                elements += line + '\n';
        work->write("config-files/Elements.txt", elements);
        const QByteArray stored = dataFile("records/C1995O1_HaleBopp_ICQ_GreeneWithBiver.txt");
        work->write("comet-data/C1995O1.dat", stored);
        // Done before the Analyzer is built, so its opening request fails too and nothing can come
        // from a service at any point.
        PointServicesAtNothing();
        Analyzer w;
        shown->textAnswers.push_back("C/1995 O1");
        w.button_click_select();
        // Fewer rows than the 2239 lines, since records without a magnitude give none. A load that
        // rewrote the file from the rows would lose them.
        QVERIFY(w.state.rows.size() > 2000);
        w.button_click_cobs();
        QCOMPARE(work->read("comet-data/C1995O1.dat"), stored);
        w.button_click_mpc();
        QCOMPARE(work->read("comet-data/C1995O1.dat"), stored);
        QVERIFY(!work->exists("comet-data/C1995O1.dat.bak"));
        QVERIFY(w.state.rows.size() > 2000);
    }

    // NEOWISE from -94.055 to 6 days from perihelion, then the "Date" axis:
    // the start falls in the last minutes of 31 March and is written as 1
    // April, which the redraw takes.
    void daysToDateCarriesIntoTheNextMonth()
    {
        Analyzer w;
        selectNeowise(w);
        choose(w, kAxisDays);
        // Perihelion is at 4.0539 July, so 94.0539 days earlier is exactly 1.0 April. Going back
        // 94.055 days gives 31.9989 March, which to two decimals would be day 32.00; the day has
        // to carry over into April.
        w.xFrom->setText("-94.055");
        w.xTo->setText("6");
        const int before = shown->messages.size();
        w.button_click_refresh();
        choose(w, kAxisDate);
        QCOMPARE(w.previousKind, int(kAxisDate));
        QCOMPARE(w.xFrom->text(), QStringLiteral("2020/04/01.00"));
        w.button_click_refresh();
        // No title has been added since the count was taken, so both redraws accepted their
        // limits.
        QCOMPARE(shown->titles().mid(before), QStringList {});
        QVERIFY(w.canvas->plottableCount() > 1);
    }

    void mpcDialogSelectsAndMerges()
    {
        Analyzer w;
        // 2P has elements but no local file, and the fake COBS sends an empty list for it, which
        // leaves the MPC dialog as the only source.
        shown->textAnswers.push_back("2P");
        w.button_click_select(); // no local file: COBS has nothing for 2P
        QCOMPARE(shown->titles().first(), QStringLiteral("Local data missing"));
        // Filled inside the callback through the capture by reference and compared after the
        // dialog has closed.
        QStringList years;
        int selected = 0;
        ModalWatch watch([&](QWidget* modal) {
            auto* dialog = qobject_cast<MPCFilter*>(modal);
            QVERIFY(dialog);
            dialog->resize(700, 560);
            for (int i = 0; i < dialog->yearChoice->count(); ++i)
                years << dialog->yearChoice->itemText(i);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("MPC observations"));
            QCOMPARE(dialog->percentField->text(), QStringLiteral("10"));
            QVERIFY(!dialog->current.isEmpty());
            shoot(dialog, "mpc_dialog.png");
            // A percentage outside 0-100 changes nothing.
            const QStringList kept = dialog->current;
            // recompute() is called by hand after each new text, so the effect of each percentage
            // can be read at once.
            dialog->percentField->setText("150");
            dialog->recompute();
            QCOMPARE(dialog->current, kept);
            dialog->percentField->setText("50");
            dialog->recompute();
            // Taken before saving; it is the size that both the local file and the rows must have
            // afterwards.
            selected = dialog->current.size();
            dialog->saveButton->click(); // saved twice: the merge drops duplicates
            dialog->saveQuitButton->click();
        });
        w.button_click_mpc();
        QTRY_COMPARE(watch.seen.size(), 1);
        // Both returns of the comet are offered, the earlier year first.
        QCOMPARE(years, (QStringList { "2023", "2027" }));
        QVERIFY(selected >= 4);
        const auto local = ObsFileUpdate("local", "2P", {});
        QVERIFY(local);
        // A second save that appended instead of merging would give twice this number.
        QCOMPARE(local->size(), selected);
        QCOMPARE(w.state.rows.size(), selected);
        QCOMPARE(shown->titles().last(), QStringLiteral("Magnitude data loaded"));
    }

    void openingWithoutCobsSaysSoInTheStatusBar()
    {
        // An earlier list, so there is something that a failed refresh could destroy.
        work->write("config-files/comet-cobs.txt", "2P,2026/01/01.50,9.5\n");
        PointServicesAtNothing();
        Analyzer w;
        // Nobody asked for this refresh, so its failure is a notice in the status bar and not a
        // message to be closed.
        QVERIFY(shown->messages.isEmpty());
        QCOMPARE(shown->notices.size(), 1);
        // Compared in two pieces, start and end, because the port in between changes from run to
        // run.
        QVERIFY2(shown->notices[0].startsWith("recent observations: Recent COBS observations not "
                                              "refreshed: COBS could not be reached (http://127.0.0.1:"),
            qPrintable(shown->notices[0]));
        QVERIFY(shown->notices[0].endsWith("; the earlier list is shown"));
        // The failed refresh must not replace the earlier list, not even with an empty one.
        QCOMPARE(work->read("config-files/comet-cobs.txt"), QByteArray("2P,2026/01/01.50,9.5\n"));
    }

    void loadFailuresSayWhichServiceFailed_data()
    {
        // Each row picks the service, the way it fails, the expected title and the start of the
        // message, so both services meet both kinds of failure.
        QTest::addColumn<bool>("mpc");
        QTest::addColumn<int>("status"); // 0: nothing listens
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("said");
        QTest::newRow("cobs_not_reached") << false << 0 << "Service not reached"
                                          << "COBS could not be reached (http://127.0.0.1:";
        QTest::newRow("cobs_error_status") << false << 503 << "Service error"
                                           << "COBS answered with an error (http://127.0.0.1:";
        QTest::newRow("mpc_not_reached") << true << 0 << "Service not reached"
                                         << "MPC could not be reached (http://127.0.0.1:";
        QTest::newRow("mpc_error_status") << true << 502 << "Service error"
                                          << "MPC answered with an error (http://127.0.0.1:";
    }

    // A load that failed says which service failed and why, not "no data",
    // and leaves the local observation file byte for byte as it was.
    void loadFailuresSayWhichServiceFailed()
    {
        QFETCH(bool, mpc);
        QFETCH(int, status);
        QFETCH(QString, title);
        QFETCH(QString, said);
        // The good data is loaded while the service still answers; it is broken only afterwards,
        // so there is a file and a set of rows to lose.
        Analyzer w;
        selectNeowise(w);
        const QByteArray before = work->read("comet-data/C2020F3.dat");
        QVERIFY(!before.isEmpty());
        const int rows = w.state.rows.size();
        // Drops the messages of that first load, so index 0 below is the failure itself.
        shown->messages.clear();
        if (status == 0) {
            PointServicesAtNothing();
        } else {
            // Replaces the handler of the service under test alone. The body is not empty, so the
            // status has to decide and the text must not be taken for data.
            server->setHandler(mpc ? "/db_search/show_object" : "/api/obs_list.api",
                [status](const QString&) {
                    FakeAnswer a;
                    a.status = status;
                    a.body = "Bad Gateway";
                    return a;
                });
        }
        // Would close any dialog that opened by mistake, so the test fails on the check below
        // instead of waiting for a user.
        ModalWatch watch(RejectDialog);
        if (mpc)
            w.button_click_mpc();
        else
            w.button_click_cobs();
        QVERIFY(watch.seen.isEmpty());
        QCOMPARE(shown->titles(), QStringList { title });
        QCOMPARE(shown->messages[0].type, 1);
        QVERIFY2(
            shown->messages[0].message.startsWith(said), qPrintable(shown->messages[0].message));
        // The cause is named as well: a refused connection when nothing listens, otherwise the
        // number, such as "HTTP status 503".
        QVERIFY(shown->messages[0].message.contains(
            status == 0 ? QString("refused") : QString("HTTP status %1").arg(status)));
        QCOMPARE(work->read("comet-data/C2020F3.dat"), before);
        // The rows in memory stay along with the file, so the comet can still be analysed after
        // the failure.
        QCOMPARE(w.state.rows.size(), rows);
    }
};

// As the test class is defined in this .cpp, its moc output is included below it.
QTEST_MAIN(TestAnalyzer)
#include "test_analyzer.moc"
