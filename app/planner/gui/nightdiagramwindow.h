// The night diagram: the bands of twilight and altitude as the picture of
// the plot (x 0..1674 from sunset to sunrise, y 0..768 from the zenith down
// to the horizon), whole local hours as grey lines with their hour below the
// picture, and each comet's altitude curve labelled at its highest point.
#pragma once

#include "planner/gui/plotwindow.h"
#include "planner/nightdiagram.h"

#include <QImage>
#include <QList>

class QCPItemText;

class NightDiagramWindow : public PlotWindow {
    Q_OBJECT
public:
    NightDiagramWindow(QWidget* parent, const QString& title, const DiagPicture& picture,
        const QList<DiagCurve>& curves);

    QImage background; // kDiagWidth x kDiagHeight
    QList<QCPItemText*> hourTexts;
    QList<QCPItemText*> labels; // one per drawn curve, in curve order
};

// The background picture: the 3 x 7 cells of `picture` painted.
QImage DiagBackground(const DiagPicture& picture, int width = kDiagWidth, int height = kDiagHeight);

// The curve colours: the colour list without "darkslategrey" (50 colours),
// repeated after the 50th comet.
QColor CurveColour(int index);
