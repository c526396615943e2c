// The finder chart canvas of the visual window: black sky, north up and east
// left, 2048 x 1536 chart pixels with x to the right and y downwards, equal
// aspect. Its layers are open to the window: the comet marker, the coma and
// tail points, the scale bar and its label, the limit text, the pick circles
// (`starcirc`, keyed) and the star discs (`circle`, one plottable whose
// radii are in chart pixels, so the discs grow with zoom). The canvas takes
// keyboard focus when clicked; its mouse and key events come in chart
// coordinates through `events`.
#pragma once

#include "common/gui/plotcanvas.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QWidget>
#include <qcustomplot.h>

struct ScaleBar;
class QToolBar;

// Filled discs drawn as one plottable; centre and radius in plot
// coordinates.
class StarDiscs : public QCPAbstractPlottable {
    Q_OBJECT
public:
    StarDiscs(QCPAxis* keyAxis, QCPAxis* valueAxis);

    struct Disc {
        double x, y, radius;
    };
    void setDiscs(const QList<Disc>& discs) { discs_ = discs; }
    const QList<Disc>& discs() const { return discs_; }

    double selectTest(
        const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
    QCPRange getKeyRange(
        bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
        const QCPRange& inKeyRange = QCPRange()) const override;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    QList<Disc> discs_;
};

class VisMapDialog : public QWidget {
    Q_OBJECT
public:
    explicit VisMapDialog(QWidget* parent = nullptr);

    // Replaces the points of a marker layer (no redraw).
    static void setPoints(QCPCurve* layer, const QList<QPointF>& points);
    // The scale bar at y = 1496 from x = 2008 leftwards, its label centred
    // at (1667, 1476).
    void setScaleBar(const ScaleBar& bar);
    // The text at the lower left corner.
    void setLimitText(const QString& text);
    // The text at the upper left corner (the expected comet magnitude).
    void setExpectedText(const QString& text);

    // A label beside a star: its magnitude in tenths ("95"), a colour and
    // the tooltip shown when the pointer rests on it.
    struct StarLabel {
        double x = 0.0; // the star's chart position
        double y = 0.0;
        QString text;
        QColor colour;
        QString tip;
    };
    // Replaces the star labels (no redraw).
    void setStarLabels(const QList<StarLabel>& labels);
    const QList<StarLabel>& starLabels() const { return labels_; }
    // The tooltip of the label nearest to chart position (x, y) within
    // `reach` chart pixels; empty when there is none.
    QString labelTipAt(double x, double y, double reach) const;
    // Shows the whole chart with square chart pixels.
    void resetView();
    void redraw();

    QToolBar* toolbar = nullptr;
    QCustomPlot* canvas = nullptr;
    PlotNavigation* navigation = nullptr;
    PlotEvents* events = nullptr;

    QCPCurve* com_point = nullptr; // comet marker, red "+"
    QCPCurve* pt_plot = nullptr; // coma points, red "+" joined
    QCPCurve* tpt_plot = nullptr; // tail points, red "+" joined
    QCPCurve* scalept = nullptr; // scale bar, red with "|" ends
    QCPItemText* scaletext = nullptr;
    QCPItemText* limmag = nullptr;
    QCPItemText* expmag = nullptr; // expected comet magnitude, upper left
    QList<QCPItemText*> labelItems; // the star labels
    PlotMarks starcirc; // circles of picked stars and of the coma
    StarDiscs* circle = nullptr; // the star discs

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<StarLabel> labels_;
    void keepAspect();
    void zoomTo(const QRect& rect);
};
