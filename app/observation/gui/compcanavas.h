// The COBS comparison plot: magnitudes (own observation, CCD, visual and the
// fitted curve) above, coma diameters below, both against the date.
#pragma once

#include "observation/cobscompare.h"

#include <qcustomplot.h>

class CompCanavas : public QCustomPlot {
    Q_OBJECT
public:
    // A figure of 1000 x 800 pixels (10 x 8 inches at 100 dots per inch).
    CompCanavas(QWidget* parent, const CobsPlot& plot);

    // Restores the date range and the value ranges the figure opened with.
    void home();

    QCPAxisRect* upper = nullptr;
    QCPAxisRect* lower = nullptr;
    QCPLegend* upperLegend = nullptr;
    QCPGraph* own = nullptr;
    QCPGraph* ccd = nullptr;
    QCPGraph* visual = nullptr;
    QCPGraph* curve = nullptr;
    QCPGraph* ownComa = nullptr;
    QCPGraph* ccdComa = nullptr;
    QCPGraph* visualComa = nullptr;
    // The note shown instead of the curve when nothing was fitted; nullptr
    // otherwise.
    QCPItemText* noFit = nullptr;

private:
    QCPRange upperY_;
    QCPRange lowerY_;
    QCPRange dates_;
};
