/*
 * Builds the window from the stored configuration and keeps the selected equipment, the menus, the
 * status text and the settings file in step. The list `settings` is the shared state: observer and
 * defaults at 0 and 1, then one record for each entry of sitm. A menu choice runs through
 * SelControl, which stores the record, rewrites the status text and saves. The settings dialog may
 * change the records themselves, so afterwards the configuration is read again, and UpdateMenus
 * refills the sub-menus and finds the former choices by name.
 */
#include "gui/mainwindow.h"

#include "common/dialogs.h"
#include "common/version.h"
#include "config/gui/tabdialog.h"
#include "config/settingsfile.h"
#include "gui/icons.h"
#include "shell/statusbar.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>

namespace {
// showSetWidget compares the whole record with this one, so a telescope that merely shares the
// name is kept.
const QStringList kNakedEyeRecord { "Naked Eye", "E", "1", "0" };
}

// SetMenus addresses the top-level menus by position, so a new title must not shift the existing
// ones.
const QStringList MainWindow::mitm { "File", "Configuration", "Database", "Tools", "Help" };
// The position and the text both matter. Category 1, "Telescope", reads its records from
// items["telescope"] and keeps the chosen one in settings[3].
const QStringList MainWindow::sitm { "Location", "Telescope", "Eyepiece", "Camera" };

MainWindow::MainWindow(std::function<QString()> dataCheck, QWidget* parent)
    : QMainWindow(parent)
    , status_(new QLabel)
    , elements_(new QLabel)
{
    statusBar()->addWidget(status_, 1);
    statusBar()->addPermanentWidget(elements_);

    // This runs before the configuration is read, because ItemCheck below takes its result and the
    // elements note describes the list it prepares.
    missing = dataCheck();
    elements_->setText(ElementsStatusText());
    Configuration config = Initialize();
    observer = config.observer;
    defaults = config.defaults;
    items = config.items;
    resetSelection();
    reportProblems(config.problems, QStringLiteral("Configuration damaged"));

    // Incomplete equipment is dealt with before the menus are built, so that SetMenus fills them
    // from the records as they stand after the dialog.
    message = ItemCheck(observer, items, missing);
    if (!message.isEmpty())
        SetupFirst(true);

    // SetMenus and the toolbars below use the actions made here, so this order is fixed.
    createActions();
    SetMenus();

    for (QAction* action :
        { visualAction, ccdAction, plannerAction, analyzerAction, observationsAction }) {
        QToolBar* bar = addToolBar(action->text());
        bar->addAction(action);
    }

    // The location record is in `settings` only once SetMenus has filled the sub-menus.
    setLocationStatus();
    placeWindow();
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindow::savePlacement);
    setTitle();
}

QString MainWindow::statusText() const
{
    return status_->text();
}

QString MainWindow::elementsText() const
{
    return elements_->text();
}

void MainWindow::createActions()
{
    visualAction = new QAction(LoadIcon("telescope.png"), QStringLiteral("Visual"), this);
    ccdAction = new QAction(LoadIcon("camera.png"), QStringLiteral("CCD"), this);
    plannerAction = new QAction(LoadIcon("obsplanner.png"), QStringLiteral("Obs Planner"), this);
    analyzerAction = new QAction(LoadIcon("analysis.png"), QStringLiteral("Analyzer"), this);
    observationsAction
        = new QAction(LoadIcon("observations.png"), QStringLiteral("Observations"), this);
    settingsAction = new QAction(LoadIcon("settings.png"), QStringLiteral("Settings"), this);
    guideAction = new QAction(QStringLiteral("User Guide"), this);
    guideAction->setShortcut(QKeySequence::HelpContents);
    guideAction->setStatusTip(QStringLiteral("Open the user guide in the web browser"));
    aboutAction = new QAction(LoadIcon("comet.png"), QStringLiteral("About Us"), this);
    addCometAction = new QAction(LoadIcon("comet.png"), QStringLiteral("Add Comet"), this);
    exitAction = new QAction(LoadExitIcon(), QStringLiteral("&Exit"), this);
    exitAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    exitAction->setStatusTip(QStringLiteral("Exit application"));

    connect(visualAction, &QAction::triggered, this, &MainWindow::showVisual);
    connect(ccdAction, &QAction::triggered, this, &MainWindow::showCCD);
    connect(plannerAction, &QAction::triggered, this, &MainWindow::showOPlanner);
    connect(analyzerAction, &QAction::triggered, this, &MainWindow::showAnalyzer);
    connect(observationsAction, &QAction::triggered, this, &MainWindow::showObservations);
    connect(settingsAction, &QAction::triggered, this, &MainWindow::showSettings);
    connect(guideAction, &QAction::triggered, this, &MainWindow::showGuide);
    connect(aboutAction, &QAction::triggered, this, &MainWindow::showAboutus);
    connect(addCometAction, &QAction::triggered, this, &MainWindow::AddCometfunc);
    connect(exitAction, &QAction::triggered, qApp, &QApplication::quit);
}

void MainWindow::resetSelection()
{
    // All six places are created, the equipment ones empty, because fillSubmenu and SelControl
    // assign to settings[2 + category] by index and need the place to exist.
    settings = { observer, defaults, {}, {}, {}, {} };
}

void MainWindow::writeSelection()
{
    QString error;
    if (!SettingsUpdate(settings, &error))
        InfoDialog(1, QStringLiteral("Errors were encountered"),
            QStringLiteral("%1 could not be written.").arg(kSettingsPath), error);
}

// Rebuilds one sub-menu from `items` and sets the matching place in `settings`. It does not save;
// SetMenus and UpdateMenus write the selection once, after all categories are filled.
void MainWindow::fillSubmenu(int category, const QString& wanted)
{
    QMenu* sub = submenu[category];
    // The entry being chosen may be the one whose choice led here (a forced
    // settings dialog): delete the old entries only when control is back in
    // the event loop.
    for (QAction* old : sub->actions()) {
        sub->removeAction(old);
        old->deleteLater();
    }
    smenu_action[category].clear();
    const RecordList records = items.value(sitm[category].toLower());
    for (int index = 0; index < records.size(); ++index) {
        QAction* entry = sub->addAction(records[index].value(0));
        entry->setCheckable(true);
        // The entry remembers a position, not a record. It is valid for the list it was filled
        // from, so a change of `items` calls for a refill.
        connect(entry, &QAction::triggered, this,
            [this, category, index] { SelControl(category, index); });
        smenu_action[category] << entry;
    }
    // The record chosen before, found by its name; the first when it is gone.
    qsizetype chosen = 0;
    for (qsizetype index = 0; index < records.size(); ++index)
        if (!wanted.isEmpty() && records[index].value(0) == wanted) {
            chosen = index;
            break;
        }
    if (!records.isEmpty()) {
        // setChecked does not emit triggered, so SelControl is not run from here and the status
        // text stays untouched.
        smenu_action[category][chosen]->setChecked(true);
        settings[2 + category] = records[chosen];
    } else {
        settings[2 + category] = {};
    }
}

// A category without a record gives an empty name, which fillSubmenu takes as no wish and answers
// with the first record.
QStringList MainWindow::selectedNames() const
{
    QStringList names;
    for (int category = 0; category < sitm.size(); ++category)
        names << settings.value(2 + category).value(0);
    return names;
}

void MainWindow::SetMenus()
{
    menu.clear();
    submenu.clear();
    smenu_action.clear();
    for (const QString& title : mitm)
        menu << new QMenu(title, this);
    menu[0]->addAction(exitAction);
    menu[2]->addAction(addCometAction);
    menu[3]->addAction(observationsAction);
    menu[4]->addAction(guideAction);
    menu[4]->addAction(aboutAction);
    menu[1]->addAction(settingsAction);
    // The selection of the previous run, kept in settings.dat.
    const QList<QStringList> stored = ReadSettings().selection;
    for (int category = 0; category < sitm.size(); ++category) {
        submenu << new QMenu(sitm[category], this);
        smenu_action << QList<QAction*>();
        fillSubmenu(category, stored.value(category).value(0));
        menu[1]->addMenu(submenu[category]);
    }
    menuBar()->clear();
    for (QMenu* top : menu)
        menuBar()->addMenu(top);
    writeSelection();
}

void MainWindow::UpdateMenus()
{
    // The names are taken first, since resetSelection empties the records they come from. Names
    // are used because positions may have moved: if the second of three records was chosen and the
    // first is deleted, it is found again at index 0.
    const QStringList wanted = selectedNames();
    Configuration config = Initialize();
    observer = config.observer;
    defaults = config.defaults;
    items = config.items;
    resetSelection();
    for (int category = 0; category < submenu.size(); ++category)
        fillSubmenu(category, wanted.value(category));
    writeSelection();
    // No question is asked here. SetupFirst itself calls UpdateMenus, so asking could open the
    // dialog again and again while equipment stays missing.
    showStatus(openOption(), false);
}

void MainWindow::SelControl(int category, int index)
{
    const QList<QAction*>& entries = smenu_action.value(category);
    const RecordList records = items.value(sitm.value(category).toLower());
    // Menu entries and records are checked separately, because `items` can be changed by the
    // settings dialog before the sub-menu is refilled.
    if (index < 0 || index >= entries.size() || index >= records.size())
        return;
    // Clicking a checkable entry toggles it, so choosing the current one again would leave it
    // unchecked. Clearing all and setting one keeps exactly one mark.
    for (QAction* entry : entries)
        entry->setChecked(false);
    entries[index]->setChecked(true);
    settings[2 + category] = records[index];
    // This may open the settings dialog and replace the selection, so saving comes last and writes
    // what is then in `settings`.
    StatBarUpdate(openOption());
    writeSelection();
}

void MainWindow::showSettings()
{
    showSetWidget();
    UpdateMenus();
}

void MainWindow::showSetWidget()
{
    // The pseudo-telescope that reading appended; a record of the file is
    // never dropped here, whatever its name.
    RecordList& telescopes = items[QStringLiteral("telescope")];
    if (!telescopes.isEmpty() && telescopes.last() == kNakedEyeRecord)
        telescopes.removeLast();

    // The dialog works on `items` through the pointer, while observer and defaults are compared
    // and taken over afterwards. Both showSettings and SetupFirst read the configuration again
    // once this returns.
    TabDialog dialog(observer, defaults, &items, this);
    dialog.exec();
    if (dialog.observer == observer && dialog.defaults == defaults)
        return;
    observer = dialog.observer;
    defaults = dialog.defaults;
    QString error;
    if (!SettingsWriteHead(observer, defaults, &error))
        InfoDialog(1, QStringLiteral("Errors were encountered"),
            QStringLiteral("%1 could not be written.").arg(kSettingsPath), error);
    // Without these two, a later writeSelection would pass the old observer and defaults on to the
    // file.
    settings[0] = observer;
    settings[1] = defaults;
    setLocationStatus();
    setTitle();
}

void MainWindow::SetupFirst(bool duringStartup)
{
    QString text;
    for (const QString& line : message)
        text += line + QLatin1Char('\n');
    InfoDialog(2, QStringLiteral("Configuration incomplete"), text);
    showSetWidget();

    Configuration config = Initialize();
    observer = config.observer;
    defaults = config.defaults;
    items = config.items;
    // The start-up text in `missing` is left out, so only observer and equipment are checked
    // again. The outcome is kept in `message`; the dialog is not repeated.
    message = ItemCheck(observer, items, QString());
    // During start-up no sub-menus exist yet, so only the selection is cleared and the constructor
    // goes on to build them.
    if (duringStartup)
        resetSelection();
    else
        UpdateMenus();
}

void MainWindow::setLocationStatus()
{
    const QStringList location = settings.value(2);
    status_->setText(
        location.isEmpty() ? QString() : QStringLiteral("Location: %1 ").arg(location.value(0)));
    // The text now shows the location alone, and a workspace that keeps the text must repeat that
    // rather than an earlier equipment text.
    statusOption_.clear();
}

QString MainWindow::openOption() const
{
    return actualw ? QString::fromLatin1(actualw->metaObject()->className()) : QString();
}

void MainWindow::setTitle()
{
    // An observer record { "X", "A", "B" } ends the title with "A B (X)".
    setWindowTitle(Version()
        + QStringLiteral(" - %1 %2 (%3)")
              .arg(observer.value(1), observer.value(2), observer.value(0)));
}

void MainWindow::StatBarUpdate(const QString& option)
{
    showStatus(option, true);
}

void MainWindow::showStatus(const QString& option, bool mayAsk)
{
    auto textFor = [this](const QString& shownFor) {
        return StatusBarFor(
            shownFor, settings.value(2), settings.value(3), settings.value(4), settings.value(5));
    };
    StatusBarText result = textFor(option);
    QString shownFor = option;
    // A workspace that keeps the text (planner, analyzer): the text shown is
    // written again for the current selection, so it never names equipment
    // that is no longer selected.
    if (result.action == StatusBarText::Action::Keep) {
        shownFor = statusOption_;
        result = textFor(shownFor);
    }
    // The last condition stops a question raised by the text of an earlier workspace: only what
    // `option` itself needs may open the settings.
    if (result.action == StatusBarText::Action::Setup && mayAsk && shownFor == option) {
        message = { result.setupMessage };
        // SetupFirst reads its text from `message` and, through UpdateMenus, writes the status
        // text for the new selection. That is why this call returns without setting it.
        SetupFirst(false);
        message.clear();
        reportProblems(result.problems, QStringLiteral("Equipment record incomplete"));
        return;
    }
    // Equipment the text needs is missing and no question is asked here:
    // the location alone.
    if (result.action != StatusBarText::Action::Set) {
        shownFor.clear();
        result = textFor(shownFor);
    }
    status_->setText(result.text);
    // Remembered for the next Keep result, which rewrites the text for this option.
    statusOption_ = shownFor;
    reportProblems(result.problems, QStringLiteral("Equipment record incomplete"));
}

void MainWindow::reportProblems(const QStringList& problems, const QString& title)
{
    if (problems.isEmpty())
        return;
    InfoDialog(2, title, problems.join(QLatin1Char('\n')),
        QStringLiteral("Correct it in Configuration > Settings."));
}
