// The light-curve analyzer workspace: one comet's observations loaded from
// COBS or the MPC into its local file, plotted against date, days from
// perihelion, r or log r with the stored and additional formulas, fitted,
// and the formulas saved. The scroll area ScrollAnalyzer holds the
// workspace widget `w`.
#pragma once

#include "analysis/analyzerstate.h"

#include <QScrollArea>
#include <QWidget>

class LightCurve;
class PlotNavigation;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

class Analyzer : public QWidget {
    Q_OBJECT
public:
    // Refreshes the recent-observations file first (a COBS request).
    explicit Analyzer(QWidget* parent = nullptr);

    AnalyzerState state;
    int previousKind = kAxisDate; // x-axis kind before the last change

    QPushButton* selectButton;
    QLineEdit* cometField;
    QPushButton* cobsButton;
    QPushButton* mpcButton;
    QPushButton* settingsButton;
    QPushButton* saveButton;
    QTextEdit* regularBox;
    QPushButton* analyseButton;
    QTextEdit* additionalBox;
    QLineEdit* xFrom;
    QLineEdit* xTo;
    QComboBox* xChoice;
    QCheckBox* compareCheck;
    QLineEdit* yFrom;
    QLineEdit* yTo;
    QComboBox* yChoice;
    QPushButton* refreshButton;
    LightCurve* canvas;
    PlotNavigation* navigation;

public slots:
    void button_click_select();
    void button_click_cobs();
    void button_click_mpc();
    void button_click_settings();
    void button_click_save();
    void button_click_analyse();
    void button_click_refresh();
    void onActivatedXAxis(int kind);
    void onActivatedYAxis(int kind);

private:
    bool hasComet() const { return !state.designation.isEmpty(); }
    // Redraw steps 1-13; false when the local file is missing or a typed
    // limit is refused.
    bool redraw(bool newData);
    void clearPlot();
    void setXRange(double from, double to);
    void writeXFields(double from, double to);
};

class ScrollAnalyzer : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollAnalyzer(QWidget* parent = nullptr);

    Analyzer* w;
};
