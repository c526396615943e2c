// The main window: start-up, menus and selection, status bar, settings,
// workspaces.
#include "common/version.h"
#include "config/gui/settingstab.h"
#include "config/gui/tabdialog.h"
#include "gui/icons.h"
#include "gui/mainwindow.h"
#include "shell/windowplacement.h"
#include "support/fakeserver.h"
#include "support/modalwatch.h"
#include "support/scripteddialogs.h"
#include "support/widgetclicks.h"
#include "support/workdir.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QtTest>

namespace {

// The start-up data check without the network: the services point at a
// port where nothing listens. Returns "all" when ./config-files/ did not
// exist before, as the real check does.
QString OfflineDataCheck()
{
    // Has to be read before mkpath() makes the folder, or a first start could not be told from a
    // later one.
    const bool fresh = !QFileInfo::exists(QStringLiteral("config-files"));
    QDir().mkpath(QStringLiteral("config-files"));
    // Must come before DataCheck(), which would otherwise use whatever services are configured.
    PointServicesAtNothing();
    const QString missing = DataCheck();
    // The folder now exists when DataCheck() runs, so the answer for a first start rests on the
    // look taken above.
    return fresh ? QStringLiteral("all") : missing;
}

// Copies the files of one configuration set into config-files/ under the same names. Call it
// before building the MainWindow, which reads them during construction.
void CopyConfiguration(const TempWorkDir& work, const QString& set)
{
    const QDir source(testData("shell/" + set));
    for (const QString& name : source.entryList(QDir::Files)) {
        QFile file(source.filePath(name));
        // A failed QVERIFY leaves this helper only: the failure is recorded, but the calling test
        // runs on with an incomplete configuration.
        QVERIFY(file.open(QIODevice::ReadOnly));
        work.write("config-files/" + name, file.readAll());
    }
}

QStringList SettingsLines(const TempWorkDir& work)
{
    return QString::fromUtf8(work.read("config-files/settings.dat")).split('\n');
}

// The text for the first records of the "sound" set. A 200 mm aperture with 1000 mm focal length
// is f/5; a 9 µm pixel covers 206.265 * 9 / 1000 = 1.86", shown as 1.9; and 1024 such pixels span
// 1024 * 1.856 / 3600 = 0.53°.
const QString kCcdHome = QString::fromUtf8(
    "Location: Home, Aperture: 200mm (f/5), Camera: ST-8 (Pixelsize:  1.9\"x 1.9\", "
    "FOV:  0.53°x 0.53°)");

} // namespace

// Every slot starts with its own TempWorkDir, because the window reads and writes config-files/
// relative to the current directory. ScriptedDialogs collects the message boxes and notices so
// that a test can compare them. ModalWatch runs its callback on a modal dialog, so it must exist
// before the call that opens one; otherwise the test would wait in that dialog.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void firstStartInEmptyDirectory();
    void onlyNakedEyeAsksForTelescope();
    void completeConfigurationSelectsFirstRecords();
    void menusToolbarsAndActions();
    void selControlMovesCheckAndRewritesSelection();
    void statusBarOfTheWorkspaces();
    void ccdWithoutCameraForcesSettings();
    void visualWithoutEyepieceForcesSettings();
    void okRewritesObserverAndDefaultsOnly();
    void cancelLeavesObserverAndDefaults();
    void settingsKeepsTheSelectionByName();
    void startRestoresTheSelectionByName();
    void damagedConfigurationIsReported();
    void failedElementUpdateIsSaidInTheStatusBar();
    void fileRecordNamedNakedEyeStaysInTheDialog();
    void workspaceFollowsResize();
    void everyWorkspaceWholeAtTheDefaultSize();
    void placementKeptForTheNextStart();
    void workspaceIsReplaced();
    void iconsFallBackToResources();
    void aboutBoxAndAddComet();
};

// With no configuration at all, the constructor itself must show the message, open the settings
// dialog, and leave a complete settings file behind even though the dialog is rejected.
void TestMainWindow::firstStartInEmptyDirectory()
{
    TempWorkDir work;
    ScriptedDialogs shown;
    bool dialogBeforeWindow = false;
    MainWindow* window = nullptr;
    // The callback reads `window` at the moment the dialog opens. The pointer is set after the
    // constructor returns, so a null value shows that the dialog came up during construction.
    ModalWatch watch([&](QWidget* modal) {
        dialogBeforeWindow = window == nullptr && qobject_cast<TabDialog*>(modal) != nullptr;
        RejectDialog(modal);
    });
    MainWindow constructed(OfflineDataCheck);
    window = &constructed;

    QCOMPARE(watch.seen, QStringList { "TabDialog" });
    QVERIFY(dialogBeforeWindow);
    QCOMPARE(shown.messages.size(), 1);
    QCOMPARE(shown.messages[0].type, 2);
    QCOMPARE(shown.messages[0].title, QString("Configuration incomplete"));
    QCOMPARE(shown.messages[0].message, QString("Fill all your settings first\n"));

    QVERIFY(work.exists("comet-data"));
    QVERIFY(work.exists("config-files/CometData.dat"));
    // Rewritten before the window is shown: six line-fed lines, 13 defaults,
    // only the "Naked Eye" pseudo-telescope selected.
    QCOMPARE(QString::fromUtf8(work.read("config-files/settings.dat")),
        QString("ICQxx;first name;second name\n"
                "5;2;1;60000;3;2;7;100;0;0;0;0;0\n"
                "\n"
                "Naked Eye;E;1;0\n"
                "\n"
                "\n"));
    // The title is built from the placeholder observer line: "ICQxx;first name;second name" puts
    // the two names first and the code in brackets.
    QCOMPARE(
        constructed.windowTitle(), QString("OLVEK - v0.77 beta - first name second name (ICQxx)"));
    QCOMPARE(constructed.statusText(), QString());
    // No saved placement: the default size, centred on the screen.
    const WindowPlacement placed
        = PlaceWindow(std::nullopt, QGuiApplication::primaryScreen()->availableGeometry());
    // The size is compared with what PlaceWindow gives for this screen, not with fixed numbers, so
    // the test does not depend on the display it runs on.
    QCOMPARE(constructed.size(), placed.size);
}

// The "Naked Eye" entry that the window adds does not count as a telescope. A configuration
// without one of its own gets a message that asks for just that, not the one for an empty
// directory.
void TestMainWindow::onlyNakedEyeAsksForTelescope()
{
    TempWorkDir work;
    CopyConfiguration(work, "nakedeye");
    ScriptedDialogs shown;
    ModalWatch watch(RejectDialog);
    MainWindow window(OfflineDataCheck);
    QCOMPARE(shown.titles(), QStringList { "Configuration incomplete" });
    QCOMPARE(shown.messages[0].message, QString("Input your observing telescope first\n"));
    QCOMPARE(watch.seen, QStringList { "TabDialog" });
}

void TestMainWindow::completeConfigurationSelectsFirstRecords()
{
    TempWorkDir work;
    CopyConfiguration(work, "sound");
    ScriptedDialogs shown;
    ModalWatch watch(RejectDialog);
    MainWindow window(OfflineDataCheck);
    // A complete configuration must open neither the settings dialog nor a message box.
    QVERIFY(watch.seen.isEmpty());
    QVERIFY(shown.messages.isEmpty());

    QCOMPARE(window.menuBar()->actions().size(), 5);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(window.menu[i]->title(), MainWindow::mitm[i]);
    QCOMPARE(window.menu[1]->actions().first(), window.settingsAction);
    QCOMPARE(window.smenu_action[1].size(), 4); // three telescopes and "Naked Eye"
    // No choice was made in this test, so the first record of each category is the one checked.
    for (const QList<QAction*>& entries : window.smenu_action) {
        QVERIFY(entries.first()->isChecked());
        for (int i = 1; i < entries.size(); ++i)
            QVERIFY(!entries[i]->isChecked());
    }
    const QStringList lines = SettingsLines(work);
    // Seven entries are taken: six lines of text and the empty string after the last line feed,
    // which shows that nothing follows the camera line.
    QCOMPARE(lines.mid(0, 7),
        QStringList({ "ABC02;Bob;Smith", "5;2;1;60000;3;2;7;100;0;0;0;0;0",
            "Home;19.05;47.50;120;1", "Newton;L;200;1000;;", "Plossl 25;25;52",
            "ST-8;ST8;KAF-1600;K16;1024;1024;9;9;", "" }));
    // Until a workspace is opened the status bar names the location alone; the trailing space is
    // part of the text.
    QCOMPARE(window.statusText(), QString("Location: Home "));
    QCOMPARE(window.windowTitle(), QString("OLVEK - v0.77 beta - Bob Smith (ABC02)"));
    QCOMPARE(window.exitAction->shortcut(), QKeySequence("Ctrl+Q"));
    QCOMPARE(window.exitAction->statusTip(), QString("Exit application"));
}

void TestMainWindow::menusToolbarsAndActions()
{
    TempWorkDir work;
    CopyConfiguration(work, "sound");
    ScriptedDialogs shown;
    MainWindow window(OfflineDataCheck);

    // Five toolbars, in order, each holding its one action.
    QStringList toolbars;
    // The comparison below relies on findChildren() giving the toolbars in the order in which they
    // were added to the window.
    for (QToolBar* bar : window.findChildren<QToolBar*>()) {
        QCOMPARE(bar->actions().size(), 1);
        QCOMPARE(bar->actions().first()->text(), bar->windowTitle());
        toolbars << bar->windowTitle();
    }
    QCOMPARE(toolbars, QStringList({ "Visual", "CCD", "Obs Planner", "Analyzer", "Observations" }));
    QCOMPARE(window.visualAction->text(), QString("Visual"));
    QCOMPARE(window.ccdAction->text(), QString("CCD"));
    QCOMPARE(window.plannerAction->text(), QString("Obs Planner"));
    QCOMPARE(window.analyzerAction->text(), QString("Analyzer"));
    QCOMPARE(window.observationsAction->text(), QString("Observations"));

    QStringList bar;
    for (QAction* top : window.menuBar()->actions())
        bar << top->text();
    QCOMPARE(bar, MainWindow::mitm);
    QCOMPARE(window.menu[0]->actions(), QList<QAction*> { window.exitAction });
    QCOMPARE(window.exitAction->text(), QString("&Exit"));
    QCOMPARE(window.menu[2]->actions(), QList<QAction*> { window.addCometAction });
    QCOMPARE(window.addCometAction->text(), QString("Add Comet"));
    QCOMPARE(window.menu[3]->actions(), QList<QAction*> { window.observationsAction }); // "Tools"
    QVERIFY(window.menu[3]->menuAction()->isVisible());
    // The parentheses around the list are needed: the comma inside the braces would otherwise
    // split it into two macro arguments.
    QCOMPARE(
        window.menu[4]->actions(), (QList<QAction*> { window.guideAction, window.aboutAction }));
    QCOMPARE(window.guideAction->text(), QString("User Guide"));
    QCOMPARE(window.aboutAction->text(), QString("About Us"));

    // "Configuration": "Settings", then the four category sub-menus.
    const QList<QAction*> configuration = window.menu[1]->actions();
    QCOMPARE(configuration.size(), 5);
    QCOMPARE(configuration[0], window.settingsAction);
    QCOMPARE(window.settingsAction->text(), QString("Settings"));
    for (int i = 0; i < 4; ++i) {
        // Entry 0 is "Settings", so category i stands at position i + 1.
        QCOMPARE(configuration[1 + i]->menu(), window.submenu[i]);
        QCOMPARE(window.submenu[i]->title(), MainWindow::sitm[i]);
    }
    QStringList names;
    for (QAction* entry : window.smenu_action[1]) {
        QVERIFY(entry->isCheckable());
        names << entry->text();
    }
    // The pseudo-telescope comes after the records of the file, so its index is the number of
    // telescopes in the file, here 3.
    QCOMPARE(names, QStringList({ "Newton", "Binocular", "Old refractor", "Naked Eye" }));
    // The position is already set by the constructor: the window has not been shown here.
    QCOMPARE(window.pos(),
        PlaceWindow(std::nullopt, QGuiApplication::primaryScreen()->availableGeometry()).pos);
}

// SelControl(category, index) takes 0 for location, 1 for telescope, 2 for eyepiece and 3 for
// camera, with the index counted in menu order. The test goes through a menu entry first and then
// calls it directly.
void TestMainWindow::selControlMovesCheckAndRewritesSelection()
{
    TempWorkDir work;
    CopyConfiguration(work, "sound");
    ScriptedDialogs shown;
    MainWindow window(OfflineDataCheck);
    // The CCD workspace is opened first so that the status bar holds equipment text that a new
    // selection has to change.
    window.showCCD();
    QCOMPARE(window.statusText(), kCcdHome);

    window.smenu_action[0][1]->trigger(); // the menu entry "Mountain"
    QVERIFY(!window.smenu_action[0][0]->isChecked());
    QVERIFY(window.smenu_action[0][1]->isChecked());
    // The whole selection is written again, each line ended by a line feed.
    QCOMPARE(QString::fromUtf8(work.read("config-files/settings.dat")),
        QString("ABC02;Bob;Smith\n"
                "5;2;1;60000;3;2;7;100;0;0;0;0;0\n"
                "Mountain;20.1;46.9;1010;1\n"
                "Newton;L;200;1000;;\n"
                "Plossl 25;25;52\n"
                "ST-8;ST8;KAF-1600;K16;1024;1024;9;9;\n"));
    QVERIFY(window.statusText().startsWith("Location: Mountain, Aperture: 200mm (f/5)"));

    // The binocular's record has an empty focal length and a fixed zoom of 10, so no pixel scale
    // can be worked out. The status bar says so in place of the figures.
    window.SelControl(1, 1); // the binocular: no CCD with a fixed zoom
    const QStringList lines = SettingsLines(work);
    QCOMPARE(lines.at(2), QString("Mountain;20.1;46.9;1010;1"));
    QCOMPARE(lines.at(3), QString("Binocular;B;50;;10;5.2"));
    QCOMPARE(window.statusText(),
        QString("Location: Mountain, You cannot provide CCD measures with Telescope with "
                "Fixed Zoom"));
    // A selection that does not suit CCD work is explained in the status bar and raises no message
    // box.
    QVERIFY(shown.messages.isEmpty());
}

void TestMainWindow::statusBarOfTheWorkspaces()
{
    TempWorkDir work;
    CopyConfiguration(work, "sound");
    ScriptedDialogs shown;
    MainWindow window(OfflineDataCheck);
    window.showVisual();
    // The 1000 mm telescope with the 25 mm eyepiece gives 1000 / 25 = 40x, and the eyepiece's 52°
    // apparent field becomes 52 / 40 = 1.30°.
    QCOMPARE(window.statusText(),
        QString::fromUtf8("Location: Home, Aperture: 200mm (f/5), Zoom: 40x, FOV:  1.30°"));
    window.showCCD();
    QCOMPARE(window.statusText(), kCcdHome);
    // The planner and the analyzer show the same text as the CCD workspace.
    window.showOPlanner();
    QCOMPARE(window.statusText(), kCcdHome);
    QCOMPARE(QString(window.centralWidget()->metaObject()->className()), QString("ScrollPlanner"));
    window.showAnalyzer();
    QCOMPARE(window.statusText(), kCcdHome);
    window.observationsAction->trigger();
    QCOMPARE(
        QString(window.centralWidget()->metaObject()->className()), QString("ScrollObservations"));
    QCOMPARE(window.statusText(), kCcdHome); // the journal leaves it alone
    // The journal is the open workspace here, yet the change of telescope must still rewrite the
    // text that an earlier workspace left.
    window.SelControl(1, 3); // "Naked Eye"
    // The analyzer keeps the CCD text, written for the telescope now chosen.
    QCOMPARE(window.statusText(),
        QString("Location: Home, You cannot provide CCD measures with Naked Eye"));
    window.showVisual();
    QCOMPARE(window.statusText(), QString("Location: Home, Naked Eye"));
    window.showCCD();
    QCOMPARE(window.statusText(),
        QString("Location: Home, You cannot provide CCD measures with Naked Eye"));
    QVERIFY(shown.messages.isEmpty());
}

// A missing camera does not matter at start; it is asked for when the CCD workspace is opened.
void TestMainWindow::ccdWithoutCameraForcesSettings()
{
    TempWorkDir work;
    CopyConfiguration(work, "nocamera");
    ScriptedDialogs shown;
    ModalWatch watch(RejectDialog);
    MainWindow window(OfflineDataCheck);
    QVERIFY(shown.messages.isEmpty());
    window.showCCD();
    QCOMPARE(watch.seen, QStringList { "TabDialog" });
    QCOMPARE(shown.titles(), QStringList { "Configuration incomplete" });
    QCOMPARE(shown.messages[0].message, QString("Input camera first\n"));
    QCOMPARE(window.statusText(), QString("Location: Home ")); // not changed
    QVERIFY(window.message.isEmpty());
    // The workspace is put in place although the camera is still missing after the rejected
    // dialog.
    QCOMPARE(QString(window.centralWidget()->metaObject()->className()), QString("ScrollCCD"));
}

// Empties the eyepiece file of an otherwise complete configuration, so the visual workspace has a
// telescope but nothing to work out a zoom with.
void TestMainWindow::visualWithoutEyepieceForcesSettings()
{
    TempWorkDir work;
    CopyConfiguration(work, "sound");
    work.write("config-files/eyepiece.dat", "");
    ScriptedDialogs shown;
    ModalWatch watch(RejectDialog);
    MainWindow window(OfflineDataCheck);
    window.showVisual();
    QCOMPARE(shown.titles(), QStringList { "Configuration incomplete" });
    QCOMPARE(shown.messages[0].message, QString("Input eyepiece first\n"));
    QCOMPARE(window.statusText(), QString("Location: Home "));

    // Still no eyepiece: choosing a telescope asks again and rebuilds the
    // menus from inside the menu entry's own action.
    shown.messages.clear();
    // Going through the action, not SelControl(), matters here: the menus are rebuilt while the
    // triggered entry is still emitting its signal, so that entry must outlive the call.
    window.smenu_action[1][1]->trigger();
    QCOMPARE(shown.titles(), QStringList { "Configuration incomplete" });
    // Lets pending events run, deferred deletions among them, before the rebuilt menu is looked
    // at.
    QTest::qWait(0);
    QVERIFY(window.smenu_action[1][1]->isChecked()); // the telescope chosen stays chosen
    // Three telescopes and "Naked Eye" again: the rebuild must replace the old entries, not add to
    // them.
    QCOMPARE(window.submenu[1]->actions().size(), 4);
    // One dialog came from opening the workspace and one from choosing the telescope.
    QCOMPARE(watch.seen, QStringList({ "TabDialog", "TabDialog" }));
}

void TestMainWindow::okRewritesObserverAndDefaultsOnly()
{
    TempWorkDir work;
    CopyConfiguration(work, "sound");
    ScriptedDialogs shown;
    // The window has to be built before the file is changed, because construction rewrites the
    // selection lines and would replace the made-up ones below.
    MainWindow window(OfflineDataCheck);
    // Selection lines the dialog must keep exactly.
    work.write("config-files/settings.dat",
        "ABC02;Bob;Smith\n5;2;1;60000;3;2;7;100;0;0;0;0;0\nL;1\nT;2\nE;3\nC;4\nextra\n");
    // The callback acts as the user: it edits the fields and presses OK while showSetWidget()
    // waits in the dialog.
    ModalWatch watch([](QWidget* modal) {
        auto* dialog = qobject_cast<TabDialog*>(modal);
        QVERIFY(dialog);
        dialog->observerFields[0]->setText("XYZ01");
        dialog->observerFields[1]->setText("Ann");
        dialog->observerFields[2]->setText("Lee");
        // The dialog's first default field is the fourth value of the defaults line, index 3,
        // where 60000 becomes 50000.
        dialog->defaultFields[0]->setText("50000");
        dialog->okButton->click();
    });
    window.showSetWidget();
    QCOMPARE(watch.seen, QStringList { "TabDialog" });
    QCOMPARE(QString::fromUtf8(work.read("config-files/settings.dat")),
        QString("XYZ01;Ann;Lee\n5;2;1;50000;3;2;7;100;0;0;0;0;0\nL;1\nT;2\nE;3\nC;4\nextra\n"));
    QCOMPARE(window.windowTitle(), QString("OLVEK - v0.77 beta - Ann Lee (XYZ01)"));
    // The window keeps the observer in two places, `observer` and the first entry of `settings`;
    // both must follow the dialog, or a later write could bring the old one back.
    QCOMPARE(window.observer, QStringList({ "XYZ01", "Ann", "Lee" }));
    QCOMPARE(window.settings[0], window.observer);
    QCOMPARE(window.defaults.at(3), QString("50000"));
    // A later change of the selection writes the new defaults, not the old.
    window.SelControl(0, 1);
    QCOMPARE(SettingsLines(work).at(1), QString("5;2;1;50000;3;2;7;100;0;0;0;0;0"));
    QVERIFY(shown.messages.isEmpty());
}

void TestMainWindow::cancelLeavesObserverAndDefaults()
{
    TempWorkDir work;
    CopyConfiguration(work, "sound");
    ScriptedDialogs shown;
    MainWindow window(OfflineDataCheck);
    // Read after construction, since the constructor itself writes this file.
    const QByteArray before = work.read("config-files/settings.dat");
    ModalWatch watch([](QWidget* modal) {
        auto* dialog = qobject_cast<TabDialog*>(modal);
        QVERIFY(dialog);
        dialog->observerFields[0]->setText("XYZ01");
        // Restoring the defaults changes the dialog's fields, and cancelling afterwards must drop
        // that change along with the typed observer code.
        dialog->restoreButton->click();
        dialog->cancelButton->click();
    });
    window.showSetWidget();
    // Comparing the bytes also catches a rewrite that changes nothing but the layout of the file.
    QCOMPARE(work.read("config-files/settings.dat"), before);
    QCOMPARE(window.observer, QStringList({ "ABC02", "Bob", "Smith" }));
    QCOMPARE(window.defaults.at(9), QString("0"));
    QCOMPARE(window.windowTitle(), QString("OLVEK - v0.77 beta - Bob Smith (ABC02)"));
}

// Settings -> OK keeps the selected records (found by name); a record the
// dialog removed gives way to the first of its category. The status bar
// follows the selection at once.
void TestMainWindow::settingsKeepsTheSelectionByName()
{
    TempWorkDir work;
    CopyConfiguration(work, "sound");
    ScriptedDialogs shown;
    MainWindow window(OfflineDataCheck);
    // Most of the records chosen are not the first of their category, so a selection that fell
    // back to the first would be noticed.
    window.SelControl(0, 1); // Mountain
    window.SelControl(1, 2); // Old refractor
    window.SelControl(2, 1); // Nagler 9
    window.SelControl(3, 1); // Atik
    window.showCCD();
    QVERIFY(
        window.statusText().startsWith("Location: Mountain, Aperture: 80mm (f/5), Camera: Atik"));
    ModalWatch watch([](QWidget* modal) {
        auto* dialog = qobject_cast<TabDialog*>(modal);
        QVERIFY(dialog);
        // "Naked Eye" is neither shown nor stored by the dialog.
        QCOMPARE(dialog->telescopes->list->count(), 3);
        // The added eyepiece is saved in the dialog but not chosen; "Nagler 9" must stay selected
        // while the list grows.
        dialog->eyepieces->button_click_add();
        dialog->eyepieces->fields[1]->setText("32");
        dialog->eyepieces->fields[2]->setText("50");
        dialog->eyepieces->button_click_save();
        // The selected location goes.
        dialog->locations->onActivatedList(1);
        // Removes the record made current by the line before, row 1, which is "Mountain".
        dialog->locations->button_click_remove();
        dialog->okButton->click();
    });
    window.showSettings();
    QCOMPARE(watch.seen, QStringList { "TabDialog" });
    QCOMPARE(window.smenu_action[2].size(), 3); // the new eyepiece is in the menu
    // Two locations less the removed one.
    QCOMPARE(window.smenu_action[0].size(), 1);
    QVERIFY(window.smenu_action[0][0]->isChecked()); // Mountain is gone: Home
    QVERIFY(window.smenu_action[1][2]->isChecked());
    QVERIFY(!window.smenu_action[1][0]->isChecked());
    QVERIFY(window.smenu_action[2][1]->isChecked());
    QVERIFY(window.smenu_action[3][1]->isChecked());
    const QStringList lines = SettingsLines(work);
    QCOMPARE(lines.mid(2, 4),
        QStringList({ "Home;19.05;47.50;120;1", "Old refractor;R;80;400", "Nagler 9;9;82",
            "Atik;ATI;Sony ICX285AL;ICY;1392;1040;6.45;6.45;540" }));
    // The refractor has 80 mm aperture and 400 mm focal length, so f/5. A 6.45 µm pixel covers
    // 206.265 * 6.45 / 400 = 3.33", and the 1392 x 1040 pixels span 1.29° by 0.96°.
    QCOMPARE(window.statusText(),
        QString::fromUtf8("Location: Home, Aperture: 80mm (f/5), Camera: Atik (Pixelsize:  3.3\"x "
                          "3.3\", FOV:  1.29°x 0.96°)"));
    // The window's own list ends with the pseudo-telescope, while the file the dialog saved must
    // not contain it.
    QCOMPARE(window.items["telescope"].last().first(), QString("Naked Eye"));
    QCOMPARE(QString::fromUtf8(work.read("config-files/telescope.dat")).count("Naked Eye"), 0);
    QVERIFY(shown.messages.isEmpty());
    SaveShot(window, "gui/status-after-settings.png");
}

// The selection lines of settings.dat choose the records at start, by name;
// a name no record has gives the first record of its category.
void TestMainWindow::startRestoresTheSelectionByName()
{
    TempWorkDir work;
    CopyConfiguration(work, "sound");
    work.write("config-files/settings.dat",
        "ABC02;Bob;Smith\n5;2;1;60000;3;2;7;100;0;0;0;0;0\nMountain;20.1;46.9;1010;1\n"
        "Binocular;B;50;;10;5.2\nGone;1;1\nAtik;ATI;x;ICY;1;1;1;1;1\n");
    // In the file above "Gone" names no eyepiece, and the camera line has the right name with
    // wrong values, so that matching by name can be told from matching by content.
    ScriptedDialogs shown;
    MainWindow window(OfflineDataCheck);
    QVERIFY(window.smenu_action[0][1]->isChecked());
    QVERIFY(window.smenu_action[1][1]->isChecked());
    QVERIFY(window.smenu_action[2][0]->isChecked());
    QVERIFY(window.smenu_action[3][1]->isChecked());
    for (const QList<QAction*>& entries : window.smenu_action) {
        // Counting the checked entries catches a second check mark, which looking at the expected
        // entry alone would miss.
        int checked = 0;
        for (QAction* entry : entries)
            checked += entry->isChecked();
        QCOMPARE(checked, 1);
    }
    // The records as the equipment files hold them now.
    QCOMPARE(SettingsLines(work).mid(2, 4),
        QStringList({ "Mountain;20.1;46.9;1010;1", "Binocular;B;50;;10;5.2", "Plossl 25;25;52",
            "Atik;ATI;Sony ICX285AL;ICY;1392;1040;6.45;6.45;540" }));
    QCOMPARE(window.statusText(), QString("Location: Mountain "));
    window.showVisual();
    // For the binocular the zoom and field are taken from its record, 10 and 5.2, not worked out
    // with the eyepiece. Without a focal length there is no f-number after the aperture.
    QCOMPARE(window.statusText(),
        QString::fromUtf8("Location: Mountain, Aperture: 50mm , Zoom: 10x, FOV:  5.20°"));
    QVERIFY(shown.messages.isEmpty());
}

// Unreadable values must be reported and the window must still come up: defaults are repaired,
// while equipment figures that cannot be worked out are shown as question marks.
void TestMainWindow::damagedConfigurationIsReported()
{
    TempWorkDir work;
    CopyConfiguration(work, "damaged");
    ScriptedDialogs shown;
    ModalWatch watch(RejectDialog);
    MainWindow window(OfflineDataCheck);
    // The titles are searched, not compared as a whole list, so further messages at start do not
    // matter.
    QVERIFY(shown.titles().contains("Configuration damaged"));
    QVERIFY(shown.titles().contains("Configuration incomplete"));
    QCOMPARE(window.defaults.size(), 13);
    // The repaired values are written back.
    QCOMPARE(SettingsLines(work).at(1).split(';').size(), 13);

    // Drops the start-up messages so that those of the two workspaces can be checked on their own.
    shown.messages.clear();
    window.showVisual(); // "Newton" has a focal length that is no number
    QCOMPARE(shown.titles(), QStringList { "Configuration incomplete" }); // no eyepiece
    window.showCCD();
    // The f-number, pixel scale and field of view all depend on the focal length, so each shows
    // "?" while the aperture of 200 mm is still given.
    QCOMPARE(window.statusText(),
        QString::fromUtf8("Location: Home, Aperture: 200mm (f/?), Camera: Stub (Pixelsize: "
                          "?\"x?\", FOV: ?°x?°)"));
    QCOMPARE(shown.messages.last().title, QString("Equipment record incomplete"));
    QCOMPARE(shown.messages.last().type, 2);
    QVERIFY(shown.messages.last().message.contains("Telescope \"Newton\": focal length \"abc\""));
}

// Start-up without the network: no message box, but the status bar names
// the service that failed and why.
void TestMainWindow::failedElementUpdateIsSaidInTheStatusBar()
{
    TempWorkDir work;
    CopyConfiguration(work, "sound");
    // With no element list in place the start-up check has to ask for one, and the request fails
    // at the port where nothing listens.
    QFile::remove(work.path() + "/config-files/Elements.txt");
    ScriptedDialogs shown;
    ModalWatch watch(RejectDialog);
    MainWindow window(OfflineDataCheck);
    QVERIFY(shown.messages.isEmpty());
    QCOMPARE(shown.notices.size(), 1);
    // Only the start of the notice is compared, up to the port, which the test does not fix.
    QVERIFY2(shown.notices[0].startsWith("elements: Comet elements not updated: Minor Planet "
                                         "Center could not be reached (http://127.0.0.1:"),
        qPrintable(shown.notices[0]));
    QVERIFY(shown.notices[0].contains("refused"));
}

// A record in the file may have the same name as the pseudo-telescope. It must not be filtered out
// by that name, or saving from the dialog would lose it.
void TestMainWindow::fileRecordNamedNakedEyeStaysInTheDialog()
{
    TempWorkDir work;
    CopyConfiguration(work, "sound");
    work.write("config-files/telescope.dat", "Naked Eye,R,80,400,,\n");
    ScriptedDialogs shown;
    MainWindow window(OfflineDataCheck);
    // The count is taken inside the callback, while the dialog is open, and checked after
    // showSettings() has returned.
    int shownInDialog = 0;
    ModalWatch watch([&](QWidget* modal) {
        auto* dialog = qobject_cast<TabDialog*>(modal);
        QVERIFY(dialog);
        shownInDialog = dialog->telescopes->list->count();
        dialog->telescopes->button_click_save();
        dialog->reject();
    });
    window.showSettings();
    // One entry is the record from the file; the pseudo-telescope would make it two.
    QCOMPARE(shownInDialog, 1);
    QCOMPARE(work.read("config-files/telescope.dat"), QByteArray("Naked Eye,R,80,400,,\n"));
}

// The inner widget fills the viewport as long as its minimum size fits; below that it keeps the
// minimum and scroll bars appear, separately for each direction.
void TestMainWindow::workspaceFollowsResize()
{
    TempWorkDir work;
    CopyConfiguration(work, "sound");
    ScriptedDialogs shown;
    MainWindow window(OfflineDataCheck);
    // The window must be shown, since a scroll bar in a hidden window never counts as visible.
    window.show();
    window.showOPlanner();
    auto* workspace = qobject_cast<QScrollArea*>(window.centralWidget());
    QVERIFY(workspace);
    QWidget* inner = workspace->widget();

    window.resize(1400, 1000);
    // Waits until the new size has reached the workspace, so that the checks after it do not pass
    // on the old layout.
    QTRY_VERIFY(workspace->width() > 1000);
    // maximumViewportSize() is the viewport's size without scroll bars, so equality means that
    // neither bar takes up room.
    QTRY_COMPARE(inner->size(), workspace->maximumViewportSize());
    QTRY_VERIFY(!workspace->horizontalScrollBar()->isVisible());

    // Too low but wide enough: only the vertical scroll bar, and the inner
    // widget fills the width beside it.
    window.resize(1400, 300);
    QTRY_VERIFY(workspace->height() < inner->minimumHeight());
    QTRY_COMPARE(inner->height(), inner->minimumHeight());
    QTRY_VERIFY(workspace->verticalScrollBar()->isVisible());
    QTRY_VERIFY(!workspace->horizontalScrollBar()->isVisible());
    // The viewport's width already leaves out the vertical bar, so the inner widget must not reach
    // beneath it.
    QCOMPARE(inner->width(), workspace->viewport()->width());

    // Now too small both ways: the inner widget stops shrinking at its minimum size and both bars
    // are needed.
    window.resize(300, 200);
    QTRY_VERIFY(workspace->width() < inner->minimumWidth());
    QTRY_COMPARE(inner->size(), inner->minimumSize());
    QTRY_VERIFY(workspace->horizontalScrollBar()->isVisible());
    QTRY_VERIFY(workspace->verticalScrollBar()->isVisible());
}

// On a 1366 x 768 screen the window opens at a size where every workspace
// shows whole, without scroll bars.
void TestMainWindow::everyWorkspaceWholeAtTheDefaultSize()
{
    TempWorkDir work;
    CopyConfiguration(work, "sound");
    ScriptedDialogs shown;
    ModalWatch watch(RejectDialog);
    MainWindow window(OfflineDataCheck);
    const QSize size = DefaultWindowSize(QRect(0, 0, 1366, 768));
    // The default leaves 66 pixels of the screen's width and 78 of its height free.
    QCOMPARE(size, QSize(1300, 690));
    // The size is passed on explicitly because the screen the test runs on may differ from the
    // 1366 x 768 one calculated for.
    QVERIFY(ShowExposed(window, size.width(), size.height()));
    using Show = void (MainWindow::*)();
    for (const Show show : { &MainWindow::showVisual, &MainWindow::showCCD,
             &MainWindow::showOPlanner, &MainWindow::showAnalyzer,
             &MainWindow::showObservations }) {
        (window.*show)();
        // Fetched anew on each pass, because opening a workspace replaces the central widget.
        auto* workspace = qobject_cast<QScrollArea*>(window.centralWidget());
        QVERIFY(workspace);
        QWidget* inner = workspace->widget();
        // Takes the larger of the set minimum and the layout's hint in each direction, because a
        // widget without a set minimum reports zero there.
        const QSize minimum = inner->minimumSize().expandedTo(inner->minimumSizeHint());
        const QByteArray name = workspace->metaObject()->className();
        // The message carries the needed and actual sizes, so a failure tells which workspace has
        // outgrown the default and by how much.
        QTRY_VERIFY2(workspace->viewport()->width() >= minimum.width()
                && workspace->viewport()->height() >= minimum.height(),
            name + QByteArray(" needs ") + QByteArray::number(minimum.width()) + "x"
                + QByteArray::number(minimum.height()) + ", has "
                + QByteArray::number(workspace->viewport()->width()) + "x"
                + QByteArray::number(workspace->viewport()->height()));
        QTRY_VERIFY2(!workspace->horizontalScrollBar()->isVisible(), name);
        QTRY_VERIFY2(!workspace->verticalScrollBar()->isVisible(), name);
        SaveShot(window, QStringLiteral("mainwindow/default_") + QString::fromLatin1(name) + ".png");
    }
    QVERIFY(watch.seen.isEmpty());
}

// The size and position at the end are where the next start opens;
// window.dat is written whole.
void TestMainWindow::placementKeptForTheNextStart()
{
    TempWorkDir work;
    CopyConfiguration(work, "sound");
    ScriptedDialogs shown;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Half the screen at a small offset fits on the screen whole, so the placement can be restored
    // without being moved or cut.
    const QSize size(screen.width() / 2, screen.height() / 2);
    const QPoint pos = screen.topLeft() + QPoint(30, 20);
    {
        MainWindow window(OfflineDataCheck);
        window.resize(size);
        window.move(pos);
        // Called directly because the window is not closed by a user here; leaving the block then
        // ends it before the next one reads the file.
        window.savePlacement();
    }
    // The line holds x, y, width and height in that order, followed by a last field that is 0
    // here.
    QCOMPARE(QString::fromUtf8(work.read("config-files/window.dat")),
        QString("%1;%2;%3;%4;0\n")
            .arg(pos.x())
            .arg(pos.y())
            .arg(size.width())
            .arg(size.height()));
    MainWindow again(OfflineDataCheck);
    QCOMPARE(again.size(), size);
    QCOMPARE(again.pos(), pos);
    // A file that does not hold a placement gives the default.
    work.write("config-files/window.dat", "10;20;wide;high;0\n");
    MainWindow third(OfflineDataCheck);
    // "wide" and "high" are not numbers, so the whole line is dropped, the readable position
    // included, and the default size applies.
    QCOMPARE(third.size(), PlaceWindow(std::nullopt, screen).size);
}

void TestMainWindow::workspaceIsReplaced()
{
    TempWorkDir work;
    CopyConfiguration(work, "sound");
    ScriptedDialogs shown;
    MainWindow window(OfflineDataCheck);
    // No workspace is open until one is asked for.
    QVERIFY(window.centralWidget() == nullptr);
    window.showVisual();
    // A QPointer turns null when its widget is deleted, which shows that the old workspace is
    // destroyed and not merely hidden.
    QPointer<QWidget> first = window.centralWidget();
    window.showVisual();
    // The deletion may wait for the event loop, hence the repeated check.
    QTRY_VERIFY(first.isNull());
    QCOMPARE(QString(window.centralWidget()->metaObject()->className()), QString("ScrollVisual"));
    QCOMPARE(window.actualw.data(), window.centralWidget());
}

void TestMainWindow::iconsFallBackToResources()
{
    TempWorkDir work;
    // There is no icons folder in the fresh directory, so the path must point to the built-in
    // resource.
    QCOMPARE(IconPath("./icons/telescope.png", "telescope.png"), QString(":/icons/telescope.png"));
    for (const char* name : { "telescope.png", "camera.png", "obsplanner.png", "analysis.png",
             "observations.png", "settings.png", "comet.png" })
        QVERIFY2(!LoadIcon(name).pixmap(48, 48).isNull(), name); // the picture itself is there
    QVERIFY(!LoadExitIcon().pixmap(48, 48).isNull());
    // A single letter is no picture: the choice between file and resource goes by the file being
    // there, not by its content.
    work.write("icons/telescope.png", "x");
    QCOMPARE(IconPath("./icons/telescope.png", "telescope.png"), QString("./icons/telescope.png"));
}

void TestMainWindow::aboutBoxAndAddComet()
{
    TempWorkDir work;
    CopyConfiguration(work, "sound");
    ScriptedDialogs shown;
    MainWindow window(OfflineDataCheck);
    window.aboutAction->trigger();
    QCOMPARE(shown.messages.size(), 1);
    QCOMPARE(shown.messages[0].type, 0);
    QCOMPARE(shown.messages[0].title, QString("About Us"));
    // The box must show the text of Version() itself, so the two cannot drift apart.
    QCOMPARE(shown.messages[0].message, Version());
    QVERIFY(shown.messages[0].informative.contains("Contact"));

    // Set up now because adding a comet opens a real modal dialog, while the message box above was
    // collected by ScriptedDialogs.
    ModalWatch watch(RejectDialog);
    window.addCometAction->trigger();
    QCOMPARE(watch.seen, QStringList { "AddComet" });
    // Opening and rejecting the dialog must leave the menu with its one entry.
    QCOMPARE(window.menu[2]->actions(), QList<QAction*> { window.addCometAction });
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
