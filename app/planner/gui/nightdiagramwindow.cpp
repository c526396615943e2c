/*
 * Paints twilight and altitude cells into an image and lays one night's comet curves over it in a
 * plot window. The constructor works from back to front: fixed margins and bare axes, the
 * background from DiagBackground, hour lines with their texts, two altitude marks, then the curves
 * in the colours of CurveColour with their labels. Image, lines and curves share one coordinate
 * system, kDiagWidth by kDiagHeight with y growing downwards, so positions from DiagPicture and
 * DiagCurve go into the plot unscaled.
 */
#include "planner/gui/nightdiagramwindow.h"

#include "common/gui/plotcanvas.h"
#include "config/reftables.h"

#include <QPainter>
#include <qcustomplot.h>

QImage DiagBackground(const DiagPicture& picture, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 7; ++c) {
            const Rgb& rgb = picture.colours[r][c];
            // QRect includes both corner points, so the -1 ends a cell one pixel before the next
            // begins: columns 100 and 140 give pixels 100 to 139. Two equal borders give an empty
            // rectangle, which isValid() rejects.
            const QRect cell(QPoint(picture.columns[c], picture.rows[r]),
                QPoint(picture.columns[c + 1] - 1, picture.rows[r + 1] - 1));
            if (cell.isValid())
                painter.fillRect(cell, QColor::fromRgbF(rgb.r, rgb.g, rgb.b));
        }
    }
    return image;
}

QColor CurveColour(int index)
{
    static const QStringList colours = [] {
        QStringList list = Colorlist();
        list.removeAll(QStringLiteral("darkslategrey"));
        return list;
    }();
    // The modulo wraps the index: with 50 colours, index 50 gets the colour of index 0. The index
    // must not be negative.
    return QColor::fromString(colours[index % colours.size()]);
}

NightDiagramWindow::NightDiagramWindow(QWidget* parent, const QString& title,
    const DiagPicture& picture, const QList<DiagCurve>& curves)
    : PlotWindow(parent)
{
    setWindowTitle(title);
    resize(1300, 680);
    const double X = kDiagWidth, Y = kDiagHeight;
    plot->axisRect()->setAutoMargins(QCP::msNone);
    plot->axisRect()->setMargins(QMargins(12, 24, 12, 24)); // room for labels and hours
    for (QCPAxis* axis : { plot->xAxis, plot->yAxis }) {
        axis->setTicks(false);
        axis->setTickLabels(false);
        axis->grid()->setVisible(false);
    }
    plot->xAxis->setRange(0, X);
    plot->yAxis->setRange(0, Y);
    plot->yAxis->setRangeReversed(true); // y down: 0 is the zenith

    background = DiagBackground(picture);
    // Items of one layer are drawn in order of creation, so the image must come before the hour
    // lines and curves or it would cover them.
    auto* image = new QCPItemPixmap(plot);
    image->setPixmap(QPixmap::fromImage(background));
    image->setScaled(true, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image->topLeft->setCoords(0, 0);
    image->bottomRight->setCoords(X, Y);

    const QColor grey(Qt::gray);
    QFont bold = font();
    bold.setBold(true);
    for (const HourTick& tick : picture.ticks) {
        auto* line = new QCPItemLine(plot);
        line->setPen(QPen(grey, 1));
        line->start->setCoords(tick.x, 0);
        line->end->setCoords(tick.x, kDiagHeight);
        auto* text = new QCPItemText(plot);
        text->setClipToAxisRect(false);
        text->setText(QString::number(tick.hour));
        text->setFont(bold);
        text->setColor(grey);
        text->setPositionAlignment(Qt::AlignTop | Qt::AlignHCenter);
        text->position->setCoords(tick.x, kDiagHeight);
        hourTexts << text;
    }
    // With y from 0 to 768, an altitude of 30° lies at 768 / 1.5 = 512; 768 / 1.12 = 685.7 is
    // about 9.6°, drawn as 10.
    for (const auto& [text, y] : { std::pair { "30", Y / 1.5 }, std::pair { "10", Y / 1.12 } }) {
        auto* band = new QCPItemText(plot);
        band->setText(QString::fromLatin1(text));
        band->setFont(bold);
        band->setColor(grey);
        band->setPositionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        band->position->setCoords(0, y);
        band->setLayer(QStringLiteral("axes")); // above the curves
    }

    plot->setAntialiasedElements(QCP::aePlottables);
    for (qsizetype i = 0; i < curves.size(); ++i) {
        const DiagCurve& curve = curves[i];
        if (curve.x.isEmpty())
            continue; // a comet below the horizon all night: no line, no label
        // The colour follows the position in `curves`, skipped ones included, while `labels`
        // counts drawn curves: if curve 0 is empty, labels[0] belongs to curve 1 and has colour 1.
        const QColor colour = CurveColour(static_cast<int>(i));
        for (const auto& run : CurveRuns(curve)) {
            // One graph per run keeps a line from joining separate runs. The final `true` in
            // setData promises ascending x, so QCustomPlot does not sort.
            QCPGraph* graph = plot->addGraph();
            graph->setName(curve.destig);
            graph->setPen(QPen(colour, 2));
            graph->setAntialiased(true);
            graph->setData(run.first, run.second, true);
        }
        const CurveLabel place = LabelPlace(curve);
        auto* label = new QCPItemText(plot);
        label->setClipToAxisRect(false);
        label->setText(curve.destig);
        label->setFont(bold);
        label->setColor(colour);
        const Qt::Alignment horizontal = place.align == CurveLabel::Left ? Qt::AlignLeft
            : place.align == CurveLabel::Right                           ? Qt::AlignRight
                                                                         : Qt::AlignHCenter;
        label->setPositionAlignment(horizontal | Qt::AlignBottom);
        label->position->setCoords(place.x, place.y);
        label->setLayer(QStringLiteral("axes")); // above every curve
        labels << label;
    }
    navigation->storeHome();
    plot->replot();
}
