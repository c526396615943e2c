// The program's one window: menus for the configuration, the comet database,
// the tools (the observation journal) and help; five toolbars that open the
// workspaces; the status bar with the selected equipment.
#pragma once

#include "shell/startup.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QResizeEvent;
class QScrollArea;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Runs the start-up sequence. `dataCheck` prepares the working tree and
    // the comet elements (DataCheck; tests give one that stays offline).
    explicit MainWindow(std::function<QString()> dataCheck = DataCheck, QWidget* parent = nullptr);

    // Top-level menus and category sub-menus, in menu order.
    static const QStringList mitm;
    static const QStringList sitm;

    QStringList observer;
    QStringList defaults;
    EquipmentItems items;
    // Observer, defaults, then the selected location, telescope, eyepiece and
    // camera records (empty when nothing is selected).
    QList<QStringList> settings;
    QString missing;
    QStringList message;
    QPointer<QScrollArea> actualw;

    QList<QMenu*> menu;
    QList<QMenu*> submenu;
    QList<QList<QAction*>> smenu_action;

    QAction* visualAction;
    QAction* ccdAction;
    QAction* plannerAction;
    QAction* analyzerAction;
    QAction* observationsAction;
    QAction* settingsAction;
    QAction* guideAction;
    QAction* aboutAction;
    QAction* addCometAction;
    QAction* exitAction;

    // The status bar's text.
    QString statusText() const;
    // The status bar's note on the comet element list (ElementsStatusText).
    QString elementsText() const;

    void SetMenus();
    void UpdateMenus();
    void SelControl(int category, int index);
    void showSettings();
    void showSetWidget();
    // `duringStartup`: the menus are built afterwards by the constructor.
    void SetupFirst(bool duringStartup = false);
    void showVisual();
    void showCCD();
    void showOPlanner();
    void showAnalyzer();
    void showObservations();
    void StatBarUpdate(const QString& option);
    void onResize(QResizeEvent* event);
    void showGuide();
    void showAboutus();
    void AddCometfunc();
    // Opens at the saved size and position (window.dat), or at the default
    // size that shows every workspace whole.
    void placeWindow();
    // Keeps the size and position for the next start (window.dat).
    void savePlacement();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createActions();
    // Fills a category's sub-menu and selects the record named `wanted`, or
    // the first record when no record has that name.
    void fillSubmenu(int category, const QString& wanted);
    // The names of the selected location, telescope, eyepiece and camera.
    QStringList selectedNames() const;
    // The class name of the open workspace, empty before the first.
    QString openOption() const;
    // The status text for `option` and the current selection; with
    // `mayAsk`, missing equipment the workspace needs opens the settings
    // (SetupFirst), otherwise the location alone is shown.
    void showStatus(const QString& option, bool mayAsk);
    void resetSelection();
    void writeSelection();
    void setLocationStatus();
    void setTitle();
    void install(QScrollArea* workspace);
    void reportProblems(const QStringList& problems, const QString& title);

    QLabel* status_;
    QLabel* elements_;
    // The option whose text the status bar shows (empty: the location alone).
    QString statusOption_;
};
