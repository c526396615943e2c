/*
 * Gives a plot its toolbar navigation, PNG export, mouse and key signals, and named marks. In
 * PlotNavigation the checked state of Pan and Zoom decides the mode: each toggle ends in apply(),
 * which sets the plot's interactions from it, and a finished selection rectangle goes to the zoom
 * handler or to zoomTo. PlotEvents listens beside this without consuming events, so both can work
 * on one plot. PlotMarks changes items but does not redraw, so its caller must replot.
 */
#include "common/gui/plotcanvas.h"

#include "common/dialogs.h"
#include "common/textfile.h"

#include <QAction>
#include <QBuffer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolBar>
#include <qcustomplot.h>

bool SavePlotPng(QCustomPlot* plot, const QString& path, QString* error, int width, int height)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encoded in memory first, so a failed encoding leaves a file already at path untouched.
    if (!plot->toPixmap(width, height).save(&buffer, "PNG")) {
        if (error)
            *error = QStringLiteral("The picture could not be encoded.");
        return false;
    }
    return writeFileAtomic(path, png, error);
}

// An empty result means cancelled or failed; a failure has already been shown to the user here. A
// name such as fig becomes fig.png, while fig.PNG is kept.
QString SavePlotAs(QCustomPlot* plot, const QString& caption)
{
    QString path = dialogs().saveFileName(
        caption, QStringLiteral("./"), QStringLiteral("PNG image (*.png)"));
    if (path.isEmpty())
        return {};
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        path += QLatin1String(".png");
    QString error;
    if (!SavePlotPng(plot, path, &error)) {
        InfoDialog(1, QStringLiteral("Errors were encountered"),
            QStringLiteral("The figure could not be saved to ") + path, error);
        return {};
    }
    return path;
}

PlotNavigation::PlotNavigation(QCustomPlot* plot, QToolBar* toolbar, QObject* parent)
    : QObject(parent ? parent : plot)
    , plot_(plot)
{
    homeAction = toolbar->addAction(QStringLiteral("Home"), this, [this] {
        if (home_)
            home_();
        else {
            // Ranges are matched by position in axes(); the contains check leaves alone an axis
            // that had none stored.
            const QList<QCPAxis*> axes = plot_->axisRect()->axes();
            for (int i = 0; i < axes.size(); ++i)
                if (homeRanges_.contains(i))
                    axes[i]->setRange(homeRanges_[i].first, homeRanges_[i].second);
        }
        plot_->replot(QCustomPlot::rpQueuedReplot);
    });
    homeAction->setToolTip(QStringLiteral("Reset original view"));
    panAction = toolbar->addAction(QStringLiteral("Pan"));
    panAction->setCheckable(true);
    panAction->setToolTip(QStringLiteral("Pan with the left mouse button"));
    zoomAction = toolbar->addAction(QStringLiteral("Zoom"));
    zoomAction->setCheckable(true);
    zoomAction->setToolTip(QStringLiteral("Zoom to a rectangle drawn with the left mouse button"));
    connect(panAction, &QAction::toggled, this, [this](bool on) {
        // Unchecking the other action fires its own toggled signal and a nested apply(); it ends
        // there, since only switching on unchecks anything.
        if (on)
            zoomAction->setChecked(false);
        apply();
    });
    connect(zoomAction, &QAction::toggled, this, [this](bool on) {
        if (on)
            panAction->setChecked(false);
        apply();
    });
    // The rectangle is drawn in srmCustom mode, where QCustomPlot itself neither zooms nor
    // selects, so this handler does the work.
    connect(plot_->selectionRect(), &QCPSelectionRect::accepted, this,
        [this](const QRect& rect, QMouseEvent*) {
            if (zoom_)
                zoom_(rect);
            else
                zoomTo(rect);
        });
    saveAction = toolbar->addAction(
        QStringLiteral("Save"), this, [this] { SavePlotAs(plot_, saveCaption_); });
    saveAction->setToolTip(QStringLiteral("Save the figure"));
    // The ranges at construction serve as the home view until storeHome runs again or setHome
    // supplies a function. apply() comes last because it reads both actions.
    storeHome();
    apply();
}

void PlotNavigation::setHome(std::function<void()> home)
{
    home_ = std::move(home);
}

void PlotNavigation::setZoomHandler(std::function<void(const QRect&)> zoom)
{
    zoom_ = std::move(zoom);
}

void PlotNavigation::storeHome()
{
    homeRanges_.clear();
    const QList<QCPAxis*> axes = plot_->axisRect()->axes();
    for (int i = 0; i < axes.size(); ++i)
        homeRanges_.insert(i, { axes[i]->range().lower, axes[i]->range().upper });
}

void PlotNavigation::apply()
{
    const bool pan = panAction->isChecked(), zoom = zoomAction->isChecked();
    plot_->setInteraction(QCP::iRangeDrag, pan);
    // Range zoom with the mouse wheel goes with Pan; the Zoom action works by rectangle only.
    plot_->setInteraction(QCP::iRangeZoom, pan);
    plot_->setSelectionRectMode(zoom ? QCP::srmCustom : QCP::srmNone);
    plot_->axisRect()->setRangeDrag(Qt::Horizontal | Qt::Vertical);
    plot_->axisRect()->setRangeZoom(Qt::Horizontal | Qt::Vertical);
}

void PlotNavigation::zoomTo(const QRect& rect)
{
    const QRect r = rect.normalized();
    // A click or a tiny drag would otherwise collapse the view to almost nothing.
    if (r.width() < 3 || r.height() < 3)
        return;
    QCPAxis* x = plot_->xAxis;
    QCPAxis* y = plot_->yAxis;
    x->setRange(x->pixelToCoord(r.left()), x->pixelToCoord(r.right()));
    // On an upright axis the top gives the larger value; setRange puts the two ends in order.
    y->setRange(y->pixelToCoord(r.top()), y->pixelToCoord(r.bottom()));
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

PlotEvents::PlotEvents(QCustomPlot* plot)
    : QObject(plot)
    , plot_(plot)
{
    plot->installEventFilter(this);
}

bool PlotEvents::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != plot_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        const double x = plot_->xAxis->pixelToCoord(m->position().x());
        const double y = plot_->yAxis->pixelToCoord(m->position().y());
        if (event->type() == QEvent::MouseButtonPress)
            emit mousePressed(x, y, m->button(), m->modifiers());
        else
            emit mouseReleased(x, y, m->button(), m->modifiers());
        break;
    }
    case QEvent::KeyPress:
        emit keyPressed(static_cast<QKeyEvent*>(event)->key());
        break;
    case QEvent::KeyRelease:
        emit keyReleased(static_cast<QKeyEvent*>(event)->key());
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PlotMarks::addCircle(
    const QString& key, double x, double y, double radius, const QColor& color, double lineWidth)
{
    // Removing first keeps one item per key; otherwise the old item would stay on the plot with
    // nothing here to find it by.
    remove(key);
    auto* e = new QCPItemEllipse(plot_);
    // The radius is in data units: x = 100 with radius 5 spans 95 to 105, so the mark looks round
    // only where both axes have the same scale.
    e->topLeft->setCoords(x - radius, y - radius);
    e->bottomRight->setCoords(x + radius, y + radius);
    e->setPen(QPen(color, lineWidth));
    e->setSelectable(false);
    items_.insert(key, e);
}

void PlotMarks::addRect(const QString& key, double x0, double y0, double width, double height,
    const QColor& color, double lineWidth)
{
    remove(key);
    auto* r = new QCPItemRect(plot_);
    r->topLeft->setCoords(x0, y0);
    r->bottomRight->setCoords(x0 + width, y0 + height);
    r->setPen(QPen(color, lineWidth));
    r->setSelectable(false);
    items_.insert(key, r);
}

bool PlotMarks::remove(const QString& key)
{
    QCPAbstractItem* item = items_.take(key);
    if (!item)
        return false;
    // The plot owns the item and deletes it here, so its pointer must not stay in items_; take()
    // has already removed it.
    plot_->removeItem(item);
    return true;
}

void PlotMarks::clear()
{
    // The stored pointers dangle once the loop has run, until items_ is emptied below.
    for (QCPAbstractItem* item : std::as_const(items_))
        plot_->removeItem(item);
    items_.clear();
}
