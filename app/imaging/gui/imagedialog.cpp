/*
 * Builds the image canvas with its toolbar and two range sliders, and keeps the view, marker
 * layers and marks in step with the current image. The constructor wires everything up and then
 * loads the first record through AxRefresh, the same path that later images take. AxRefresh
 * destroys and recreates the plottables, so the layer pointers change with each image. Slider
 * moves reach the grey image through setDisplayRange, while view changes work on the axis ranges
 * alone, using the size of the image held by img.
 */
#include "imaging/gui/imagedialog.h"

#include "imaging/gui/greyimage.h"
#include "imaging/gui/rangeslider.h"

#include <QAction>
#include <QEvent>
#include <QToolBar>
#include <QVBoxLayout>
#include <qcustomplot.h>

namespace {

const QColor kCanvasGrey(128, 128, 128); // the named colour grey

QCPCurve* markerLayer(QCustomPlot* plot, QCPScatterStyle::ScatterShape shape, const QColor& color,
    double size, bool line)
{
    // The plot owns the curve from construction on, and clearPlottables() deletes it. A curve
    // joins its points in the order given, not sorted by x, so a layer with a line can run in any
    // direction.
    auto* c = new QCPCurve(plot->xAxis, plot->yAxis);
    c->setScatterStyle(QCPScatterStyle(shape, QPen(color, 1.5), Qt::NoBrush, size));
    c->setLineStyle(line ? QCPCurve::lsLine : QCPCurve::lsNone);
    c->setPen(QPen(color, 1.0));
    c->setSelectable(QCP::stNone);
    return c;
}

} // namespace

ImageRecord BlankImageRecord()
{
    return ImageRecord { ImageArray::zeros(768, 1024), 0.0, 1.0, 2.0 };
}

ImageDialog::ImageDialog(QWidget* parent, const ImageRecord& record)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    toolbar = new QToolBar(this);
    layout->addWidget(toolbar);

    // 5 x 4 inches at 100 dots per inch, grey around the image.
    canvas = new QCustomPlot(this);
    canvas->setMinimumSize(500, 400);
    canvas->setBackground(QBrush(kCanvasGrey));
    canvas->axisRect()->setBackground(QBrush(kCanvasGrey));
    for (QCPAxis* axis : { canvas->xAxis, canvas->yAxis }) {
        axis->setTicks(false);
        axis->setTickLabels(false);
        axis->grid()->setVisible(false);
    }
    // With y reversed, GreyImage::draw sees row 0 above the last row and needs no vertical flip.
    canvas->yAxis->setRangeReversed(true); // row 0 at the top
    // Without a focus policy the canvas would get no key events; a click gives it the focus.
    canvas->setFocusPolicy(Qt::ClickFocus);
    canvas->installEventFilter(this);
    canvas->setNotAntialiasedElements(QCP::aePlottables);
    layout->addWidget(canvas, 1);

    smax = new RangeSlider(QStringLiteral("Max"), this);
    smin = new RangeSlider(QStringLiteral("Min"), this);
    layout->addWidget(smax);
    layout->addWidget(smin);
    // Each slider passes on its own new value and reads the other's current one. img is still null
    // at this point, so no slider may signal a change before AxRefresh has run.
    connect(smin, &RangeSlider::valueChanged, this,
        [this](double v) { setDisplayRange(v, smax->value()); });
    connect(smax, &RangeSlider::valueChanged, this,
        [this](double v) { setDisplayRange(smin->value(), v); });

    marks_ = PlotMarks(canvas);
    navigation = new PlotNavigation(canvas, toolbar, this);
    navigation->setHome([this] { resetView(); });
    navigation->setZoomHandler([this](const QRect& rect) { zoomTo(rect); });
    panAction = navigation->panAction;
    zoomAction = navigation->zoomAction;
    auto* events = new PlotEvents(canvas);
    connect(events, &PlotEvents::mousePressed, this, &ImageDialog::imageMousePressed);
    connect(events, &PlotEvents::mouseReleased, this, &ImageDialog::imageMouseReleased);
    connect(events, &PlotEvents::keyPressed, this, &ImageDialog::imageKeyPressed);
    connect(events, &PlotEvents::keyReleased, this, &ImageDialog::imageKeyReleased);

    AxRefresh(record);
}

// Plottables on the same plot layer are painted in order of creation, so the image must come first
// or it would cover the markers. Only tpt_plot joins its points with a line.
void ImageDialog::createLayers()
{
    img = new GreyImage(canvas->xAxis, canvas->yAxis);
    com_plot = markerLayer(canvas, QCPScatterStyle::ssCross, Qt::white, 8, false);
    tpt_plot = markerLayer(canvas, QCPScatterStyle::ssPlus, Qt::red, 8, true);
    bluplt = markerLayer(canvas, QCPScatterStyle::ssSquare, Qt::blue, 8, false);
    yelplt = markerLayer(canvas, QCPScatterStyle::ssSquare, QColor(255, 165, 0), 8, false);
    redplt = markerLayer(canvas, QCPScatterStyle::ssSquare, Qt::red, 8, false);
    graplt = markerLayer(canvas, QCPScatterStyle::ssSquare, QColor(255, 255, 240), 8, false);
    real_plot = markerLayer(canvas, QCPScatterStyle::ssCross, Qt::green, 8, false);
    mapa_plot = markerLayer(canvas, QCPScatterStyle::ssCross, Qt::blue, 8, false);
}

// Clearing the plot deletes the old image and marker curves, so img and the layer pointers dangle
// until createLayers() sets them again, and copies kept by a caller become invalid. The new image
// must be set before resetView(), which takes its size from img.
void ImageDialog::AxRefresh(const ImageRecord& record)
{
    canvas->clearItems();
    canvas->clearPlottables();
    marks_.forget();
    createLayers();
    img->setImage(record.image, record.dmin, record.dmax);
    smin->setRange(0.0, record.median, record.dmin);
    smax->setRange(record.median, 5.0 * record.dmax, record.dmax);
    resetView();
    redraw();
}

// The sliders are not moved to match. After a direct call, the next slider move sets a range from
// the two slider values and replaces this one.
void ImageDialog::setDisplayRange(double lo, double hi)
{
    img->setDisplayRange(lo, hi);
    redraw();
}

// An empty list clears the layer. The layer must be a current one, since AxRefresh deletes the
// earlier curves.
void ImageDialog::setPoints(QCPCurve* layer, const QList<QPointF>& points)
{
    QVector<double> x, y;
    x.reserve(points.size());
    y.reserve(points.size());
    for (const QPointF& p : points) {
        x << p.x();
        y << p.y();
    }
    layer->setData(x, y);
    redraw();
}

// Unlike setPoints, the four mark methods forward to marks_ without calling redraw().
void ImageDialog::addCircle(
    const QString& key, double x, double y, double radius, const QColor& color, double lineWidth)
{
    marks_.addCircle(key, x, y, radius, color, lineWidth);
}

void ImageDialog::addRect(const QString& key, double x0, double y0, double width, double height,
    const QColor& color, double lineWidth)
{
    marks_.addRect(key, x0, y0, width, height, color, lineWidth);
}

bool ImageDialog::removeMark(const QString& key)
{
    return marks_.remove(key);
}

void ImageDialog::clearMarks()
{
    marks_.clear();
}

// Compares with the outer pixel edges, so a view with spare room around the image counts too.
// Reversing an axis leaves lower below upper, so y needs no special case.
bool ImageDialog::showsWholeImage() const
{
    const ImageArray& a = img->image();
    const QCPRange x = canvas->xAxis->range(), y = canvas->yAxis->range();
    return x.lower <= -0.5 && x.upper >= a.cols - 0.5 && y.lower <= -0.5 && y.upper >= a.rows - 0.5;
}

// The upper edges are excluded so that rounding half up gives a valid index: with 1024 columns,
// 1023.4 belongs to column 1023 and 1023.5 is outside. An empty image contains no point.
bool ImageDialog::insideImage(double x, double y) const
{
    const ImageArray& a = img->image();
    return x >= -0.5 && y >= -0.5 && x < a.cols - 0.5 && y < a.rows - 0.5;
}

void ImageDialog::resetView()
{
    const ImageArray& a = img->image();
    // At least 1, so that an empty image still gives the axes a range of non-zero size.
    const double w = std::max(1, a.cols), h = std::max(1, a.rows);
    canvas->xAxis->setRange(-0.5, w - 0.5);
    canvas->yAxis->setRange(-0.5, h - 0.5);
    // Equal aspect: widen whichever axis has room to spare.
    const QRect r = canvas->axisRect()->rect();
    if (r.width() > 0 && r.height() > 0) {
        const double perPixel = std::max(w / r.width(), h / r.height());
        const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
        canvas->xAxis->setRange(cx - perPixel * r.width() / 2, cx + perPixel * r.width() / 2);
        canvas->yAxis->setRange(cy - perPixel * r.height() / 2, cy + perPixel * r.height() / 2);
    }
}

void ImageDialog::zoomTo(const QRect& rect)
{
    const QRect area = canvas->axisRect()->rect();
    const QRect r = rect.normalized();
    // A tiny drag, such as a click that slipped, is ignored, and the divisions below need an area
    // with a size.
    if (r.width() < 3 || r.height() < 3 || area.width() <= 0 || area.height() <= 0)
        return;
    // The rectangle's centre, at the scale that shows all of it with square pixels.
    const double cx = canvas->xAxis->pixelToCoord(r.center().x());
    const double cy = canvas->yAxis->pixelToCoord(r.center().y());
    // Takes the present scale from the x axis and applies it to both. In a 500 x 400 area showing
    // 1000 columns the scale is 2; a 100 x 40 drag multiplies it by max(0.2, 0.1), giving 0.4, so
    // the new view is 200 columns by 160 rows.
    const double perPixel = std::abs(canvas->xAxis->range().size()) / area.width()
        * std::max(double(r.width()) / area.width(), double(r.height()) / area.height());
    canvas->xAxis->setRange(cx - perPixel * area.width() / 2, cx + perPixel * area.width() / 2);
    canvas->yAxis->setRange(cy - perPixel * area.height() / 2, cy + perPixel * area.height() / 2);
    redraw();
}

// A queued replot runs once control returns to the event loop, so several calls in a row cost a
// single repaint.
void ImageDialog::redraw()
{
    canvas->replot(QCustomPlot::rpQueuedReplot);
}

bool ImageDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Keep square pixels: the whole image again when it was all in view,
    // otherwise the same horizontal range.
    if (watched == canvas && event->type() == QEvent::Resize) {
        if (showsWholeImage())
            resetView();
        else
            canvas->yAxis->setScaleRatio(canvas->xAxis, 1.0);
    }
    // The resize is only observed: the base filter returns false, so the canvas still receives the
    // event.
    return QWidget::eventFilter(watched, event);
}
