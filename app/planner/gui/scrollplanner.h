// The observation planner workspace: a scroll area holding the planner
// widget `w`. The planner writes ephemeris tables into its output panel and
// owns its plot windows: the quick-look light curve, the night diagram and
// the season map.
#pragma once

#include "planner/plannerinput.h"

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class NightDiagramWindow;
class QuickLookWindow;
class SeasonMapWindow;

class Planner : public QWidget {
    Q_OBJECT
public:
    explicit Planner(QWidget* parent = nullptr);

    // The fields as typed, with the selected location of settings.dat.
    PlannerFields fields() const;

    QString selectedComets; // empty: every catalogue comet

    QPushButton* selectButton;
    QComboBox* cobsCombo;
    QLineEdit* startEdit;
    QLineEdit* intervalEdit;
    QLineEdit* stepsEdit;
    QLineEdit* magEdit;
    QLineEdit* altEdit;
    QComboBox* twilightCombo;
    QCheckBox* phaseCheck;
    QCheckBox* forwardCheck;
    QPushButton* ephemButton;
    QPushButton* diagramButton;
    QPushButton* saveButton;
    QPushButton* seasonButton;
    QPlainTextEdit* output;

    QPointer<QuickLookWindow> quickLook;
    QPointer<NightDiagramWindow> nightDiagram;
    QPointer<SeasonMapWindow> seasonMap;

    // The actions of the buttons and the COBS list.
    void button_click_select();
    void button_click_ephem();
    void button_click_diagram();
    void button_click_save();
    void button_click_season();
    void onActivatedCobs(int index);

    // Refreshes the recent COBS observations and fills the list from the
    // file (the old list when the refresh fails).
    void fillCobsList();

private:
    // The fields read for `action`; the message shown when one is refused.
    std::optional<PlannerInput> readFields(PlannerAction action) const;
    void closePlotWindows();
};

class ScrollPlanner : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollPlanner(QWidget* parent = nullptr);

    Planner* w;
};
