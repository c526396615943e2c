// Pieces every plot canvas of the program shares: the navigation toolbar
// ("Home", "Pan", "Zoom", "Save"), the PNG export written atomically, mouse
// and key events in data coordinates, and circles and rectangles kept under
// a key.
#pragma once

#include <QColor>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>

class QAction;
class QCPAbstractItem;
class QCPRange;
class QCustomPlot;
class QToolBar;

// Encodes the plot as a PNG picture in memory and writes it to `path` in one
// atomic step, so an existing picture is replaced whole or not at all.
// `width`/`height` of 0 keep the plot's size on screen. Returns false with
// the reason in `error` when the picture cannot be encoded or written.
bool SavePlotPng(QCustomPlot* plot, const QString& path, QString* error = nullptr, int width = 0,
    int height = 0);

// Asks for a file name (".png" is added when missing) and saves the plot
// there; a failed write is reported as "Errors were encountered" naming the
// file. Returns the path written, or an empty text when cancelled or failed.
QString SavePlotAs(QCustomPlot* plot, const QString& caption = QStringLiteral("Save the figure"));

// The navigation toolbar of a plot. "Home" restores the view (by default the
// axis ranges stored with storeHome(), which the constructor calls once),
// "Pan" drags and wheel-zooms with the left mouse button, "Zoom" zooms to a
// rectangle drawn with the left mouse button, "Save" saves a PNG picture.
// Pan and Zoom exclude each other; with neither checked the mouse is left to
// the window (clicks, picks).
class PlotNavigation : public QObject {
    Q_OBJECT
public:
    PlotNavigation(QCustomPlot* plot, QToolBar* toolbar, QObject* parent = nullptr);

    // Replaces what "Home" does.
    void setHome(std::function<void()> home);
    // Replaces what a drawn zoom rectangle (in widget pixels) does; the
    // default shows the rectangle's data ranges.
    void setZoomHandler(std::function<void(const QRect&)> zoom);
    // Stores the current axis ranges as the view "Home" returns to.
    void storeHome();
    // Caption of the save dialog.
    void setSaveCaption(const QString& caption) { saveCaption_ = caption; }

    QAction* homeAction = nullptr;
    QAction* panAction = nullptr;
    QAction* zoomAction = nullptr;
    QAction* saveAction = nullptr;

private:
    void apply();
    void zoomTo(const QRect& rect);

    QCustomPlot* plot_;
    std::function<void()> home_;
    std::function<void(const QRect&)> zoom_;
    QMap<int, QPair<double, double>> homeRanges_; // axis index -> range
    QString saveCaption_ = QStringLiteral("Save the figure");
};

// Mouse and key events of a plot, passed on in the data coordinates of its
// first x and y axes.
class PlotEvents : public QObject {
    Q_OBJECT
public:
    explicit PlotEvents(QCustomPlot* plot);

signals:
    void mousePressed(double x, double y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void mouseReleased(double x, double y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void keyPressed(int key);
    void keyReleased(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCustomPlot* plot_;
};

// Circles and rectangles drawn on a plot, each kept under a key; adding
// under a key that is taken replaces the earlier mark.
class PlotMarks {
public:
    explicit PlotMarks(QCustomPlot* plot)
        : plot_(plot)
    {
    }

    void addCircle(const QString& key, double x, double y, double radius, const QColor& color,
        double lineWidth = 2.0);
    void addRect(const QString& key, double x0, double y0, double width, double height,
        const QColor& color, double lineWidth = 1.0);
    bool remove(const QString& key);
    void clear();
    bool contains(const QString& key) const { return items_.contains(key); }
    QCPAbstractItem* value(const QString& key) const { return items_.value(key); }
    // Forgets every mark without removing it (after the plot cleared its items).
    void forget() { items_.clear(); }
    const QMap<QString, QCPAbstractItem*>& items() const { return items_; }

private:
    QCustomPlot* plot_;
    QMap<QString, QCPAbstractItem*> items_;
};
