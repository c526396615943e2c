// The visual observation workspace: the comet, date and time, a finder chart
// on which comparison stars are picked and coma and tail measured, the
// estimate choices, and "Process obs." which reduces the estimates, checks
// them and shows the ICQ record in the output dialog.
#pragma once

#include "imaging/fitscards.h"
#include "journal/journalkeeper.h"
#include "observation/reduction.h"
#include "stars/stardata.h"
#include "visual/chartpicks.h"
#include "visual/chartsuggest.h"
#include "visual/finderchart.h"
#include "visual/gui/vismeasure.h"

#include <QList>
#include <QPointF>
#include <QStringList>
#include <QWidget>
#include <optional>

class InfoLabels;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTextEdit;
class SuggestList;
class VisMapDialog;

class Visual : public QWidget {
    Q_OBJECT
public:
    explicit Visual(QWidget* parent = nullptr);

    // Left column.
    QPushButton* newObsButton = nullptr;
    QLineEdit* nameEdit = nullptr; // "Comet name", read-only
    QLineEdit* dateEdit = nullptr; // "Date YYYY/MM/DD"
    QLineEdit* timeEdit = nullptr; // "Time HH:MM (UT)"
    QComboBox* methodCombo = nullptr;
    QLineEdit* comaEdit = nullptr;
    QComboBox* dcCombo = nullptr;
    QLineEdit* tailEdit = nullptr;
    QLineEdit* paEdit = nullptr;
    QPushButton* mapButton = nullptr;
    QComboBox* measureCombo = nullptr;
    QPushButton* refButton = nullptr;
    QComboBox* obsTypeCombo = nullptr;
    QPushButton* processButton = nullptr;
    QComboBox* extinctionCombo = nullptr;
    QTextEdit* commentBox = nullptr;
    // Right column: the chart with its toolbar, and the information labels.
    VisMapDialog* map = nullptr;
    InfoLabels* infoLabels = nullptr; // distance, r, altitude, Sun, Moon
    // Beside the chart: the suggested comparison stars with their reasons.
    SuggestList* suggestList = nullptr;

    // Window state.
    ChartPicks picks; // `refstars` with the chart position of each
    QStringList mapparam; // chart parameters; empty before the first chart
    ChartRows vizdata; // cached catalogue rows of the chart
    FitsHeader header; // the chart's TAN header
    QList<ChartStar> pickable; // `starlist`: pickable stars
    QList<ChartDot> supplementary; // and the supplementary ones
    QString uidate, uitime; // date and time of the last chart
    ComaMeasure coma; // `coma_lst`
    QList<QPointF> tail_lst; // comet chart position, then the tail's end
    bool shift_is_held = false;
    // The comparison-star assistant: the comet's expected magnitude at the
    // chart's instant, its altitude, and the scored chart stars.
    std::optional<double> expectedMag;
    double cometAlt = 0.0;
    ChartSuggestions suggestions;

    // What the last "Process obs." handed to the output dialog: the record
    // text, the readable text with the observer, the reduction (the plot)
    // and the plot's title.
    QString lastRecord, lastReadable, lastTitle;
    VisualReduction lastReduction;
    // The journal the observations are kept in (the last entry's id).
    JournalKeeper journal;

public slots:
    void button_click_new(); // "New observation"
    void onDateTime(); // a click or key release in the date or time field
    // Writes an accepted date or time form ("2020/7/20", "9:07") as the
    // record needs it (PaddedDateText, PaddedTimeText); done when a date or
    // time field is left.
    void padDateTime();
    void button_click_mapp(); // "Map parameters"
    void button_click_stars(); // "Reference stars"
    void button_click_calc(); // "Process obs."
    // A mouse press on the chart, in chart coordinates.
    void chartPressed(double x, double y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

    // Chart set-up for the comet, date and time of the fields (labels,
    // parameters, and the chart when they changed).
    void MapInit();
    // Draws the chart of `mapparam` anew; picks, coma and tail are dropped.
    void MapPlot();
    // Scores the chart's stars, labels the suggested ones and fills the
    // side list; picks nothing.
    void refreshSuggestions();

private:
    void measureComa(QPointF p);
    void measureTail(QPointF p);
    void pickStar(QPointF p, bool unpick);
    void askNextMeasure(VisMeasure::After after);
    void showOutput(const QString& obscode);
    // The circles of the picked stars whose positions are known, redrawn
    // from `picks` (the coma circle stays).
    void drawPickCircles();
    static QString markKey(QPointF p);
};
