// The image layer of the canvas: an image drawn in grey scale between a
// display minimum (black) and maximum (white), pixel (column c, row r)
// centred at plot coordinates (c, r).
//
// The 8-bit grey picture is rebuilt only when the image or the display range
// changes; a redraw scales just the visible part of it to the screen, so
// panning and zooming stay quick on a 6000 x 4000 image.
#pragma once

#include "imaging/imagearray.h"

#include <QImage>
#include <qcustomplot.h>

class GreyImage : public QCPAbstractPlottable {
public:
    GreyImage(QCPAxis* keyAxis, QCPAxis* valueAxis);

    // A new image shown with the display range lo..hi.
    void setImage(const ImageArray& image, double lo, double hi);
    const ImageArray& image() const { return image_; }

    // Values at or below `lo` are black, at or above `hi` white.
    void setDisplayRange(double lo, double hi);
    double displayMin() const { return lo_; }
    double displayMax() const { return hi_; }
    // The grey picture as drawn (row 0 first).
    const QImage& picture() const { return grey_; }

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
    void rebuild();
    ImageArray image_;
    double lo_ = 0.0;
    double hi_ = 1.0;
    QImage grey_;
};
