// Makes the pictures of the user guide from the program's own windows:
//
//   guideshots OUTPUT_FOLDER
//
// It starts the program as the desktop's menu does (HOME and XDG_DATA_HOME
// in a temporary folder, so the per-user folder is new), with the outside
// services played by the test suite's fake server: the Minor Planet Center
// does not answer at first (the shipped element list is used), COBS answers
// the real C/2020 F3 observations of tests/data, VizieR answers stand-in
// star lists. It fills the settings dialog, then walks through the
// workspaces with real data of tests/data (the shipped MPC list, the
// C/2020 F3 elements and COBS observations, a Liverpool Telescope frame),
// ends in the Observations list of the two observations processed on the
// way, and saves a picture of each step, scaled down, as
// OUTPUT_FOLDER/<name>.png.
// scripts/guide-shots runs it under Xvfb.
#include "analysis/gui/scrollanalyzer.h"
#include "ccd/gui/scrollccd.h"
#include "config/configfiles.h"
#include "config/gui/settingstab.h"
#include "config/gui/tabdialog.h"
#include "gui/mainwindow.h"
#include "gui/startfolder.h"
#include "imaging/fitsread.h"
#include "imaging/gui/imagedialog.h"
#include "imaging/gui/rangeslider.h"
#include "journal/gui/observations.h"
#include "observation/gui/obsoutput.h"
#include "planner/gui/nightdiagramwindow.h"
#include "planner/gui/scrollplanner.h"
#include "support/darksite.h"
#include "support/fakeserver.h"
#include "support/modalwatch.h"
#include "support/scripteddialogs.h"
#include "support/vizieranswers.h"
#include "support/widgetclicks.h"
#include "support/workdir.h"
#include "visual/gui/mapdialog.h"
#include "visual/gui/scrollvisual.h"
#include "visual/gui/vismapdialog.h"
#include "visual/gui/visualwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <cstdio>
#include <cstdlib>

namespace {

QString outputFolder;
QStringList saved;

[[noreturn]] void Fail(const QString& what)
{
    std::fprintf(stderr, "guideshots: %s\n", qUtf8Printable(what));
    std::exit(1);
}

void Require(bool condition, const QString& what)
{
    if (!condition)
        Fail(what);
}

// Lets the windows lay themselves out and paint.
void Settle(int ms = 200)
{
    QTest::qWait(ms);
}

// Saves a picture of `widget` scaled to `width` pixels (never enlarged).
void Shoot(QWidget& widget, const QString& name, int width)
{
    Settle();
    QImage picture = widget.grab().toImage();
    if (picture.width() > width)
        picture = picture.scaledToWidth(width, Qt::SmoothTransformation);
    picture = picture.convertToFormat(QImage::Format_RGB32);
    const QString path = QDir(outputFolder).filePath(name + QStringLiteral(".png"));
    Require(picture.save(path, "PNG", 0), QStringLiteral("cannot write ") + path);
    saved << path;
}

// A Tycho-2 answer of the VizieR stand-in for the box of a chart request:
// stars spread over the chart, brighter ones near its middle.
QByteArray TychoAnswer(const QString& query)
{
    QList<TychoStar> stars { { 700, 500, 3.5, 4.0, 101 }, { 1300, 600, 4.6, 5.3, 102 },
        { 900, 1000, 5.2, 5.5, 103 } };
    // A scatter of fainter stars (a fixed pseudo-random walk over the chart).
    unsigned seed = 12345;
    for (int i = 0; i < 60; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double x = 60 + (seed >> 8) % 1920;
        seed = seed * 1103515245u + 12345u;
        const double y = 60 + (seed >> 8) % 1400;
        stars << TychoStar { x, y, 5.3 + 0.01 * i, 5.9, 200 + i };
    }
    return VizierTycho(RequestChart(query), stars);
}

// The APASS stand-in puts the isolated stars of the Liverpool Telescope
// frame at their positions of the frame.
QByteArray ApassAnswer()
{
    return VizierApass(ReadFitsImage(testData(kLtFrame)).header,
        QList<LtStar>(std::begin(kLtStars), std::end(kLtStars)));
}

void Fill(SettingsTab* tab, const QStringList& values)
{
    tab->button_click_add();
    for (int i = 0; i < values.size() && i < tab->fields.size(); ++i)
        tab->fields[i]->setText(values[i]);
    tab->button_click_save();
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly), QStringLiteral("cannot write ") + path);
    file.write(content);
}

// The first start: the settings dialog that the incomplete configuration
// opens, filled in as a new user would.
void FillSettings(TabDialog* dialog)
{
    dialog->resize(700, 300);
    dialog->observerFields[0]->setText(QStringLiteral("NOV01"));
    dialog->observerFields[1]->setText(QStringLiteral("Ivan"));
    dialog->observerFields[2]->setText(QStringLiteral("Novak"));
    Shoot(*dialog, QStringLiteral("settings-general"), 620);

    Fill(dialog->locations, { "Ljubljana", "14.5", "46.05", "300", "1" });
    Fill(dialog->telescopes, { "Newton 200", "L", "200", "1000" });
    Fill(dialog->eyepieces, { "Plossl 26", "26", "52" });
    Fill(
        dialog->cameras, { "RATCam", "ATK", "CCD42-40", "E2V", "1024", "1024", "27", "27", "658" });
    dialog->resize(700, 360);
    dialog->tabs->setCurrentWidget(dialog->locations);
    Shoot(*dialog, QStringLiteral("settings-locations"), 620);
    dialog->okButton->click();
}

void PlannerSteps(MainWindow& window, ScriptedDialogs& shown)
{
    window.plannerAction->trigger();
    auto* scroll = qobject_cast<ScrollPlanner*>(window.centralWidget());
    Require(scroll, QStringLiteral("no planner workspace"));
    Planner& w = *scroll->w;
    w.startEdit->setText(QStringLiteral("2026/01/15"));
    w.intervalEdit->setText(QStringLiteral("7"));
    w.stepsEdit->setText(QStringLiteral("3"));
    w.magEdit->setText(QStringLiteral("15"));
    w.ephemButton->click();
    Require(w.output->toPlainText().contains(QStringLiteral("Best Time")),
        QStringLiteral("no ephemeris table: ") + shown.titles().join(QStringLiteral(", "))
            + QStringLiteral("\n") + w.output->toPlainText());
    Shoot(window, QStringLiteral("planner"), 900);

    w.diagramButton->click();
    Require(!w.nightDiagram.isNull(), QStringLiteral("no night diagram"));
    w.nightDiagram->resize(1000, 620);
    Shoot(*w.nightDiagram, QStringLiteral("planner-night-diagram"), 760);
    w.nightDiagram->close();
}

void VisualSteps(MainWindow& window, ScriptedDialogs& shown)
{
    window.visualAction->trigger();
    auto* scroll = qobject_cast<ScrollVisual*>(window.centralWidget());
    Require(scroll, QStringLiteral("no visual workspace"));
    Visual& w = *scroll->w;
    shown.textAnswers.push_back(QStringLiteral("C/2020 F3"));
    w.newObsButton->click();
    Require(w.nameEdit->text() == u"C/2020 F3", QStringLiteral("C/2020 F3 not found"));
    w.dateEdit->setText(QStringLiteral("2020/07/20"));
    w.timeEdit->clear();
    QTest::keyClicks(w.timeEdit, QStringLiteral("20:30"));
    Settle();
    Require(!w.pickable.isEmpty(), QStringLiteral("no finder chart"));

    // Three comparison stars: the comet 2 steps fainter than the first, 1
    // and 3 steps brighter than the others.
    w.measureCombo->setCurrentText(QStringLiteral("Measure Stars"));
    const double picks[][2] = { { 700, 500 }, { 1300, 600 }, { 900, 1000 } };
    const QStringList degrees { "-2", "1", "3" };
    for (int i = 0; i < 3; ++i) {
        shown.textAnswers.push_back(degrees[i]);
        RightClickAt(w.map->canvas, picks[i][0], picks[i][1]);
    }
    Require(w.picks.refstars().size() == 3, QStringLiteral("stars not picked"));

    // Coma and tail, then "Process obs." with its output dialog.
    int choice = 0;
    ModalWatch watch([&](QWidget* modal) {
        if (auto* out = qobject_cast<ObsOutput*>(modal)) {
            out->resize(900, 700);
            Shoot(*out, QStringLiteral("visual-output"), 700);
            out->reject();
            return;
        }
        ++choice;
        ClickButton(
            modal, choice == 1 ? QStringLiteral("Input Tail") : QStringLiteral("Input Stars"));
    });
    w.measureCombo->setCurrentText(QStringLiteral("Measure Coma"));
    RightClickAt(w.map->canvas, 1000, 768);
    RightClickAt(w.map->canvas, 1060, 768);
    RightClickAt(w.map->canvas, 1024 - 300, 768 - 520);
    w.dcCombo->setCurrentText(QStringLiteral("5/"));
    w.commentBox->setPlainText(QStringLiteral("Clear sky"));
    Shoot(window, QStringLiteral("visual"), 900);
    w.processButton->click();
    Require(!w.lastRecord.isEmpty(), QStringLiteral("no ICQ record"));
}

void CcdSteps(MainWindow& window, ScriptedDialogs& shown)
{
    // 2P stood close to the Sun when the frame was taken: the observation
    // is dated into its 2024 apparition, seen from a dark site.
    window.SelControl(0, 1);
    window.ccdAction->trigger();
    auto* scroll = qobject_cast<ScrollCCD*>(window.centralWidget());
    Require(scroll, QStringLiteral("no CCD workspace"));
    CCD& w = *scroll->w;
    shown.textAnswers.push_back(QStringLiteral("2P"));
    shown.fileAnswers.push_back(testData(kLtFrame));
    w.newObsButton->click();
    Require(w.session.image.cols == 1024, QStringLiteral("the frame was not loaded"));
    w.dateEdit->setText(QStringLiteral("2024/09/15"));
    w.timeEdit->setText(QStringLiteral("00:10"));
    Require(w.onDateTime(), QStringLiteral("date and time refused"));
    w.filterCombo->setCurrentIndex(2);
    w.onFilter(2);
    w.limitEdit->setText(QStringLiteral("16"));
    w.overlay();
    Require(w.session.starlist.size() == 5, QStringLiteral("no catalogue stars"));

    w.apertureEdit->setText(QStringLiteral("12"));
    shown.questionAnswers.push_back(true);
    bool output = false;
    ModalWatch watch([&](QWidget* modal) {
        if (auto* out = qobject_cast<ObsOutput*>(modal)) {
            output = true;
            out->reject();
            return;
        }
        ClickButton(modal, QStringLiteral("Measure Stars"));
    });
    RightClickAt(w.canvas->canvas, kLtStars[0].x, kLtStars[0].y);
    Require(w.session.refstars.size() == 1, QStringLiteral("comet not measured"));
    // The comparison stars as the assistant suggests them.
    w.suggestButton->click();
    Require(w.session.refstars.size() >= 4,
        QStringLiteral("suggested stars not picked: ") + shown.titles().join(QStringLiteral(", ")));
    // The "Max" slider moved up: a darker sky background.
    w.canvas->smax->setValue(w.canvas->smax->value() * 2);
    Shoot(window, QStringLiteral("ccd"), 900);

    // Processed, so that the journal holds a CCD entry too.
    w.framesEdit->setText(QStringLiteral("1"));
    w.processButton->click();
    Require(output,
        QStringLiteral("no CCD output dialog: ") + shown.titles().join(QStringLiteral(", ")));
}

void ObservationsSteps(MainWindow& window)
{
    window.observationsAction->trigger();
    auto* scroll = qobject_cast<ScrollObservations*>(window.centralWidget());
    Require(scroll, QStringLiteral("no Observations workspace"));
    Require(scroll->w->model->rowCount() == 2,
        QStringLiteral("the journal does not hold the two observations"));
    Shoot(window, QStringLiteral("observations"), 900);
}

void AnalyzerSteps(MainWindow& window, ScriptedDialogs& shown)
{
    window.analyzerAction->trigger();
    auto* scroll = qobject_cast<ScrollAnalyzer*>(window.centralWidget());
    Require(scroll, QStringLiteral("no analyzer workspace"));
    Analyzer& w = *scroll->w;
    shown.textAnswers.push_back(QStringLiteral("C/2020 F3"));
    w.button_click_select();
    Require(w.state.rows.size() > 100, QStringLiteral("no observations loaded"));
    w.button_click_analyse();
    Shoot(window, QStringLiteral("analyzer"), 900);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
        Fail(QStringLiteral("usage: guideshots OUTPUT_FOLDER"));
    outputFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    Require(QDir().mkpath(outputFolder), QStringLiteral("cannot create ") + outputFolder);

    // A new user: an empty home, started from the menu in it.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_DATA_HOME");
    QDir::setCurrent(home.path());
    const QString perUser = home.filePath(QStringLiteral(".local/share/olvek"));

    FakeServer server;
    server.serveStatus(QStringLiteral("/iau/Ephemerides/Comets/Soft00Cmt.txt"), 503);
    server.serveFile(QStringLiteral("/data/CometData.dat"), testData("services/CometData.dat"));
    const QByteArray neowise = readTestData(QStringLiteral("services/obs_list_C2020F3.icq"));
    server.setHandler(QStringLiteral("/api/obs_list.api"), [neowise](const QString& query) {
        FakeAnswer a; // the recent observations (from_date) are none
        if (query.contains(QStringLiteral("des=C/2020%20F3"))
            && !query.contains(QStringLiteral("page=2")))
            a.body = neowise;
        return a;
    });
    const QByteArray apass = ApassAnswer();
    server.setHandler(QStringLiteral("/viz-bin/asu-txt"), [apass](const QString& query) {
        FakeAnswer a;
        a.body = query.contains(QStringLiteral("apass")) ? apass : TychoAnswer(query);
        return a;
    });
    // The per-user folder holds only the services file, pointing at the
    // fake services.
    QDir().mkpath(perUser);
    QDir::setCurrent(perUser);
    PointServicesAt(server, 10);
    QDir::setCurrent(home.path());

    ScriptedDialogs shown;
    int settingsDialogs = 0;
    {
        ModalWatch watch([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<TabDialog*>(modal)) {
                ++settingsDialogs;
                FillSettings(dialog);
            } else if (auto* d = qobject_cast<QDialog*>(modal)) {
                d->reject();
            }
        });
        EnterStartFolder();
        MainWindow window(DataCheck);
        Require(settingsDialogs == 1, QStringLiteral("the settings dialog did not open"));
        window.show();
        window.resize(880, 620);
        Shoot(window, QStringLiteral("first-start"), 880);
    }

    // C/2020 F3 is no longer in the MPC's current list: its elements (of
    // the MPC list of 2024) are added as Database > Add Comet adds them,
    // and a second location (a dark site for the CCD example) is stored.
    const QByteArray neowiseLine
        = readTestData(QStringLiteral("records/Elements.txt")).split('\n').value(1);
    WriteFile(QStringLiteral("config-files/CustomElements.dat"), neowiseLine + '\n');
    {
        QFile locations(QStringLiteral("config-files/location.dat"));
        Require(locations.open(QIODevice::Append), QStringLiteral("cannot extend location.dat"));
        locations.write(DarkSiteLine(QStringLiteral("2P"), QStringLiteral("2024/09/15"),
                            QStringLiteral("00:10"))
                            .replace(u';', u',')
                            .replace(QStringLiteral("Site"), QStringLiteral("Dark site"))
                            .toUtf8()
            + '\n');
    }

    MainWindow window(DataCheck);
    window.resize(1280, 800);
    window.show();
    Require(QTest::qWaitForWindowExposed(&window), QStringLiteral("the window was not shown"));
    PlannerSteps(window, shown);
    VisualSteps(window, shown);
    CcdSteps(window, shown);
    AnalyzerSteps(window, shown);
    ObservationsSteps(window);

    for (const QString& path : saved)
        std::printf("%s\n", qUtf8Printable(path));
    return 0;
}
