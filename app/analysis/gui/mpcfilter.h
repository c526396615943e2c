// The MPC selection dialog: for each return in the MPC list, the brightest
// percentage of its total and nuclear magnitudes about a light curve of
// fixed or free slope, plotted, and the selections kept for the load.
#pragma once

#include "analysis/mpcselect.h"
#include "catalogue/comet.h"

#include <QDialog>

class MPCCanavas;
class PlotNavigation;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class MPCFilter : public QDialog {
    Q_OBJECT
public:
    // `years` are the perihelion years of the MPC list, `lines` its record
    // lines; `entry` is the comet (loaded).
    MPCFilter(const comet& entry, const QStringList& years, const QStringList& lines,
        QWidget* parent = nullptr);

    // The selections saved ("Save", "Save and Quit"), what the load merges.
    QStringList result;
    // The selection of the current plot.
    QStringList current;

    QComboBox* yearChoice;
    QCheckBox* totalCheck;
    QCheckBox* nuclearCheck;
    QLineEdit* percentField;
    QCheckBox* fixedCheck;
    QLineEdit* slopeField;
    MPCCanavas* canvas;
    PlotNavigation* navigation;
    QPushButton* saveButton;
    QPushButton* saveQuitButton;
    QPushButton* closeButton;

public slots:
    // Recomputes the selection from the fields and redraws; a field that is
    // not a number, or a percentage outside 0-100, changes nothing.
    void recompute();
    void button_click_save();
    void button_click_savequit();

private:
    comet entry_;
    QStringList lines_;
};
