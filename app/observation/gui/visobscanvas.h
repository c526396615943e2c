// The plot of the observation output: the Argelander-degree fit of a visual
// estimate (stars as red circles, the comet as a blue square at degree 0, the
// fitted line in blue), or the growth curve of a CCD measurement with its Afρ
// values on a second, blue axis on the right.
#pragma once

#include "observation/plotrecord.h"

#include <qcustomplot.h>

class VisObsCanvas : public QCustomPlot {
    Q_OBJECT
public:
    // A figure of 500 x 400 pixels (5 x 4 inches at 100 dots per inch).
    VisObsCanvas(QWidget* parent, const PlotRecord& plot);

    // Writes the figure as a PNG picture (atomically); false with the reason
    // in `error` when it cannot be written.
    bool save_figure(const QString& fname, QString* error = nullptr);

    QCPGraph* points = nullptr; // the stars or the growth-curve apertures
    QCPGraph* comet = nullptr; // visual only: the comet at degree 0
    QCPGraph* line = nullptr; // the fitted line or curve
    QCPGraph* afrho = nullptr; // Afρ values; only when there are some
};
