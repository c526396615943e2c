// The image canvas of the CCD window: the image in grey scale with its
// display range, row 0 at the top, the marker layers the window draws on,
// the circles and rectangles of measured objects (`starcirc`), a navigation
// toolbar (the shared plot navigation), and the "Min"/"Max" sliders of the display range (moving
// either sets the range to (Min, Max) and redraws; the canvas connects this itself, once, so
// AxRefresh never adds a second connection). Mouse and key events of the canvas are passed on in
// image coordinates (x = column, y = row).
#pragma once

#include "common/gui/plotcanvas.h"
#include "imaging/imagearray.h"

#include <QMap>
#include <QPointF>
#include <QWidget>

class GreyImage;
class QCustomPlot;
class QCPAbstractItem;
class QCPCurve;
class QToolBar;
class QAction;
class RangeSlider;

// An image record: the image and its display minimum, maximum and median.
struct ImageRecord {
    ImageArray image;
    double dmin = 0.0;
    double dmax = 1.0;
    double median = 2.0;
};

// The record the CCD window starts with: 768 rows x 1024 columns of zeros,
// display range 0 to 1, median 2.
ImageRecord BlankImageRecord();

class ImageDialog : public QWidget {
    Q_OBJECT
public:
    ImageDialog(QWidget* parent, const ImageRecord& record);

    // Clears the axes (every marker and mark), recreates the marker layers
    // empty, draws the new image with its range and rebuilds the sliders:
    // "Min" from 0 to the median starting at the minimum, "Max" from the
    // median to 5 x the maximum starting at the maximum.
    void AxRefresh(const ImageRecord& record);

    // Sets the image's display range and redraws.
    void setDisplayRange(double lo, double hi);

    // Replaces the points of a marker layer and redraws.
    void setPoints(QCPCurve* layer, const QList<QPointF>& points);

    // Circles and rectangles kept in `starcirc` under a key; adding under a
    // key that is taken replaces the earlier mark.
    void addCircle(const QString& key, double x, double y, double radius, const QColor& color,
        double lineWidth = 2.0);
    void addRect(const QString& key, double x0, double y0, double width, double height,
        const QColor& color, double lineWidth = 1.0);
    bool removeMark(const QString& key);
    void clearMarks();

    // Whether (x, y) lies on the image.
    bool insideImage(double x, double y) const;
    // Resets the view to the whole image (the toolbar's "Home").
    void resetView();
    // Redraws the canvas.
    void redraw();

    // Open to the CCD window.
    QCustomPlot* canvas = nullptr;
    GreyImage* img = nullptr;
    RangeSlider* smin = nullptr;
    RangeSlider* smax = nullptr;
    QToolBar* toolbar = nullptr;
    QCPCurve* com_plot = nullptr;
    QCPCurve* tpt_plot = nullptr;
    QCPCurve* bluplt = nullptr;
    QCPCurve* yelplt = nullptr;
    QCPCurve* redplt = nullptr;
    QCPCurve* graplt = nullptr;
    QCPCurve* real_plot = nullptr;
    QCPCurve* mapa_plot = nullptr;

private:
    PlotMarks marks_ { nullptr };

public:
    // The circles and rectangles drawn, by key.
    const QMap<QString, QCPAbstractItem*>& starcirc = marks_.items();

    PlotNavigation* navigation = nullptr;
    QAction* panAction = nullptr;
    QAction* zoomAction = nullptr;

signals:
    // A mouse button pressed or released on the canvas, in image
    // coordinates, with the keyboard modifiers held at that moment.
    void imageMousePressed(
        double x, double y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void imageMouseReleased(
        double x, double y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // A key pressed or released while the canvas has the focus.
    void imageKeyPressed(int key);
    void imageKeyReleased(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createLayers();
    void zoomTo(const QRect& rect);
    bool showsWholeImage() const;
};
