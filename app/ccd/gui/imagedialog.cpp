/*
 * Shows an image on a plot canvas with marker layers, keyed marks, two brightness sliders and a
 * small toolbar, and reports clicks and keys on the canvas as signals. Pixel centres lie on whole
 * coordinates, so an image spans -0.5 to its size less 0.5 on each axis. Loading a record deletes
 * everything drawn and builds it anew, so layers and marks must be filled again after it. Setting
 * points or the brightness range asks for a redraw, whereas adding or removing marks leaves that
 * to the caller.
 */
#include "ccd/gui/imagedialog.h"

#include "ccd/gui/greyimage.h"
#include "ccd/gui/rangeslider.h"
#include "common/dialogs.h"
#include "common/textfile.h"

#include <QAction>
#include <QBuffer>
#include <QKeyEvent>
#include <QToolBar>
#include <QVBoxLayout>
#include <qcustomplot.h>

namespace {

const QColor kCanvasGrey(128, 128, 128); // the named colour grey

// The plot owns the curve and deletes it with its other plottables, so the returned pointer lasts
// only until the next AxRefresh.
QCPCurve* markerLayer(QCustomPlot* plot, QCPScatterStyle::ScatterShape shape, const QColor& color,
    double size, bool line)
{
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
    canvas->yAxis->setRangeReversed(true); // row 0 at the top
    // The canvas must have the focus to receive keys, and a click gives it.
    canvas->setFocusPolicy(Qt::ClickFocus);
    // Mouse and key events are watched from outside, so the canvas still handles its own dragging
    // and zooming.
    canvas->installEventFilter(this);
    canvas->setNotAntialiasedElements(QCP::aePlottables);
    layout->addWidget(canvas, 1);

    smax = new RangeSlider(QStringLiteral("Max"), this);
    smin = new RangeSlider(QStringLiteral("Min"), this);
    layout->addWidget(smax);
    layout->addWidget(smin);
    // Each slider sends its new value with the other's current one, because the image takes both
    // ends together.
    connect(smin, &RangeSlider::valueChanged, this,
        [this](double v) { setDisplayRange(v, smax->value()); });
    connect(smax, &RangeSlider::valueChanged, this,
        [this](double v) { setDisplayRange(smin->value(), v); });

    auto* home = toolbar->addAction(QStringLiteral("Home"), this, [this] {
        resetView();
        redraw();
    });
    home->setToolTip(QStringLiteral("Reset original view"));
    panAction = toolbar->addAction(QStringLiteral("Pan"));
    panAction->setCheckable(true);
    panAction->setToolTip(QStringLiteral("Pan with the left mouse button"));
    zoomAction = toolbar->addAction(QStringLiteral("Zoom"));
    zoomAction->setCheckable(true);
    zoomAction->setToolTip(QStringLiteral("Zoom to a rectangle drawn with the left mouse button"));
    // Pan and zoom both use the left button, so switching one on switches the other off, though
    // both may be off. Unchecking fires the other action's signal too; this does no harm, as
    // setNavigation reads the state of both.
    connect(panAction, &QAction::toggled, this, [this](bool on) {
        if (on)
            zoomAction->setChecked(false);
        setNavigation();
    });
    connect(zoomAction, &QAction::toggled, this, [this](bool on) {
        if (on)
            panAction->setChecked(false);
        setNavigation();
    });
    // In custom mode the plot only draws the rectangle; the zooming is done here.
    connect(canvas->selectionRect(), &QCPSelectionRect::accepted, this,
        [this](const QRect& rect, QMouseEvent*) { zoomTo(rect); });
    auto* save = toolbar->addAction(QStringLiteral("Save"), this, &ImageDialog::savePicture);
    save->setToolTip(QStringLiteral("Save the figure"));
    setNavigation();

    // Must come last: it creates the image and layers and sets the sliders made above.
    AxRefresh(record);
}

void ImageDialog::createLayers()
{
    // The image is created first because, within one plot layer, later plottables are drawn over
    // earlier ones.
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

// Clearing the items deletes the marks, so the map of pointers to them has to be emptied as well.
// The layer pointers are equally dead until createLayers() renews them. The image is set before
// the sliders, so a value change reported by them would find it in place.
void ImageDialog::AxRefresh(const ImageRecord& record)
{
    canvas->clearItems();
    canvas->clearPlottables();
    starcirc.clear();
    createLayers();
    img->setImage(record.image, record.dmin, record.dmax);
    // The two ranges meet at the median, so the lower limit cannot pass the upper one. A median of
    // 100 and a dmax of 300 give 0 to 100 and 100 to 1500.
    smin->setRange(0.0, record.median, record.dmin);
    smax->setRange(record.median, 5.0 * record.dmax, record.dmax);
    resetView();
    redraw();
}

void ImageDialog::setDisplayRange(double lo, double hi)
{
    img->setDisplayRange(lo, hi);
    redraw();
}

void ImageDialog::setPoints(QCPCurve* layer, const QList<QPointF>& points)
{
    QVector<double> x, y;
    x.reserve(points.size());
    y.reserve(points.size());
    for (const QPointF& p : points) {
        x << p.x();
        y << p.y();
    }
    // Replaces all the points of the layer; an empty list clears it. A curve joins its points in
    // list order, not by x, which matters for the layer drawn with a line.
    layer->setData(x, y);
    redraw();
}

void ImageDialog::addCircle(
    const QString& key, double x, double y, double radius, const QColor& color, double lineWidth)
{
    // An old mark under this key goes first, otherwise its item would stay on the canvas with no
    // key left to remove it by.
    removeMark(key);
    auto* e = new QCPItemEllipse(canvas);
    e->topLeft->setCoords(x - radius, y - radius);
    e->bottomRight->setCoords(x + radius, y + radius);
    e->setPen(QPen(color, lineWidth));
    e->setSelectable(false);
    starcirc.insert(key, e);
}

void ImageDialog::addRect(const QString& key, double x0, double y0, double width, double height,
    const QColor& color, double lineWidth)
{
    // Circles and rectangles share one set of keys, so a rectangle also replaces a circle of the
    // same key.
    removeMark(key);
    auto* r = new QCPItemRect(canvas);
    r->topLeft->setCoords(x0, y0);
    r->bottomRight->setCoords(x0 + width, y0 + height);
    r->setPen(QPen(color, lineWidth));
    r->setSelectable(false);
    starcirc.insert(key, r);
}

bool ImageDialog::removeMark(const QString& key)
{
    // take() gives a null pointer for an unknown key, and the result is then false. removeItem()
    // deletes the item, so its entry must not stay in the map.
    QCPAbstractItem* item = starcirc.take(key);
    if (!item)
        return false;
    canvas->removeItem(item);
    return true;
}

void ImageDialog::clearMarks()
{
    for (QCPAbstractItem* item : std::as_const(starcirc))
        canvas->removeItem(item);
    starcirc.clear();
}

bool ImageDialog::showsWholeImage() const
{
    const ImageArray& a = img->image();
    const QCPRange x = canvas->xAxis->range(), y = canvas->yAxis->range();
    return x.lower <= -0.5 && x.upper >= a.cols - 0.5 && y.lower <= -0.5 && y.upper >= a.rows - 0.5;
}

bool ImageDialog::insideImage(double x, double y) const
{
    const ImageArray& a = img->image();
    // The upper edges are excluded: with 100 columns x runs from -0.5 to just below 99.5, so
    // floor(x + 0.5) is a valid column from 0 to 99.
    return x >= -0.5 && y >= -0.5 && x < a.cols - 0.5 && y < a.rows - 0.5;
}

void ImageDialog::resetView()
{
    const ImageArray& a = img->image();
    // At least 1, so that an empty image does not give an axis range of no width.
    const double w = std::max(1, a.cols), h = std::max(1, a.rows);
    canvas->xAxis->setRange(-0.5, w - 0.5);
    canvas->yAxis->setRange(-0.5, h - 0.5);
    // Equal aspect: widen whichever axis has room to spare.
    const QRect r = canvas->axisRect()->rect();
    if (r.width() > 0 && r.height() > 0) {
        // The larger ratio makes both sides fit. An image of 1000 x 500 in an area of 500 x 500
        // gives 2 image pixels per screen pixel: x runs from -0.5 to 999.5 and y from -250.5 to
        // 749.5. While the area has no size, the plain ranges set above remain.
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
    // A rectangle under 3 screen pixels on a side is taken as a click and leaves the view alone.
    if (r.width() < 3 || r.height() < 3 || area.width() <= 0 || area.height() <= 0)
        return;
    // The rectangle's centre, at the scale that shows all of it with square pixels.
    const double cx = canvas->xAxis->pixelToCoord(r.center().x());
    const double cy = canvas->yAxis->pixelToCoord(r.center().y());
    // Present scale times the larger share of the area the rectangle takes up. In an area of 500 x
    // 400 at 2 image pixels per screen pixel, a 100 x 100 rectangle takes 0.2 and 0.25, so the new
    // scale is 0.5.
    const double perPixel = std::abs(canvas->xAxis->range().size()) / area.width()
        * std::max(double(r.width()) / area.width(), double(r.height()) / area.height());
    canvas->xAxis->setRange(cx - perPixel * area.width() / 2, cx + perPixel * area.width() / 2);
    canvas->yAxis->setRange(cy - perPixel * area.height() / 2, cy + perPixel * area.height() / 2);
    redraw();
}

void ImageDialog::redraw()
{
    // Queued, so several requests made before control returns to the event loop end in one replot.
    canvas->replot(QCustomPlot::rpQueuedReplot);
}

void ImageDialog::setNavigation()
{
    const bool pan = panAction->isChecked(), zoom = zoomAction->isChecked();
    canvas->setInteraction(QCP::iRangeDrag, pan);
    // The wheel zooms only while Pan is on, as it is tied to the same switch.
    canvas->setInteraction(QCP::iRangeZoom, pan);
    canvas->setSelectionRectMode(zoom ? QCP::srmCustom : QCP::srmNone);
    canvas->axisRect()->setRangeDrag(Qt::Horizontal | Qt::Vertical);
    canvas->axisRect()->setRangeZoom(Qt::Horizontal | Qt::Vertical);
}

void ImageDialog::savePicture()
{
    QString path = dialogs().saveFileName(QStringLiteral("Save the figure"), QStringLiteral("./"),
        QStringLiteral("PNG image (*.png)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        path += QLatin1String(".png");
    // Encoded in memory first, so that an existing picture is replaced whole
    // or not at all.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    // The file is written only if the encoding succeeded; when the encoding fails, `error` stays
    // empty.
    if (!canvas->toPixmap().save(&buffer, "PNG") || !writeFileAtomic(path, png, &error))
        InfoDialog(1, QStringLiteral("Errors were encountered"),
            QStringLiteral("The figure could not be saved to ") + path, error);
}

QPointF ImageDialog::toImage(const QPointF& pos) const
{
    // The result is fractional and may lie outside the image; insideImage() tells.
    return QPointF(canvas->xAxis->pixelToCoord(pos.x()), canvas->yAxis->pixelToCoord(pos.y()));
}

bool ImageDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == canvas) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(event);
            const QPointF p = toImage(m->position());
            if (event->type() == QEvent::MouseButtonPress)
                emit imageMousePressed(p.x(), p.y(), m->button());
            else
                emit imageMouseReleased(p.x(), p.y(), m->button());
            break;
        }
        case QEvent::KeyPress:
            emit imageKeyPressed(static_cast<QKeyEvent*>(event)->key());
            break;
        case QEvent::KeyRelease:
            emit imageKeyReleased(static_cast<QKeyEvent*>(event)->key());
            break;
        case QEvent::Resize:
            // Keep square pixels: the whole image again when it was all in
            // view, otherwise the same horizontal range.
            if (showsWholeImage())
                resetView();
            else
                canvas->yAxis->setScaleRatio(canvas->xAxis, 1.0);
            break;
        default:
            break;
        }
    }
    // The event is passed on and not consumed here, so the canvas can still react to the same
    // click or key.
    return QWidget::eventFilter(watched, event);
}
