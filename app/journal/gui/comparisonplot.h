// The comparison plot of one comet: own visual and CCD magnitudes from the
// journal and the other observers' nightly medians against date, the
// differences listed beside it, the plot's toolbar and "Save PNG".
#pragma once

#include "journal/comparison.h"

#include <QDialog>

class PlotNavigation;
class QCustomPlot;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

class ComparisonPlot : public QDialog {
    Q_OBJECT
public:
    ComparisonPlot(
        const CometComparison& comparison, const QString& note = {}, QWidget* parent = nullptr);

    QCustomPlot* plot = nullptr;
    QToolBar* toolbar = nullptr;
    PlotNavigation* navigation = nullptr;
    QPlainTextEdit* differences = nullptr;
    QPushButton* saveButton = nullptr;

    // "Save PNG": asks for a file name and saves the plot there.
    QString savePng();
};
