/*
 * Turns a float image into an 8-bit grey picture and paints it on the plot's axes. A new image or
 * display range is stored and passed through rebuild(), which fills grey_; draw() then reads only
 * grey_ and the image size. Neither setter asks for a replot, so the caller must do so to make a
 * change visible.
 */
#include "imaging/gui/greyimage.h"

#include <algorithm>
#include <cmath>

GreyImage::GreyImage(QCPAxis* keyAxis, QCPAxis* valueAxis)
    : QCPAbstractPlottable(keyAxis, valueAxis)
{
    setSelectable(QCP::stNone);
}

void GreyImage::setImage(const ImageArray& image, double lo, double hi)
{
    image_ = image;
    lo_ = lo;
    hi_ = hi;
    rebuild();
}

void GreyImage::setDisplayRange(double lo, double hi)
{
    lo_ = lo;
    hi_ = hi;
    rebuild();
}

// Maps lo_..hi_ linearly onto 0..255, clamping outside values. The 0.5 offset makes the integer
// cast round: with a range of 0 to 510 the scale is 0.5, and a value of 101 gives 50.5 + 0.5,
// stored as 51. If lo_ exceeds hi_ the scale is negative and the picture is inverted.
void GreyImage::rebuild()
{
    if (image_.isEmpty()) {
        grey_ = QImage();
        return;
    }
    if (grey_.width() != image_.cols || grey_.height() != image_.rows)
        grey_ = QImage(image_.cols, image_.rows, QImage::Format_Grayscale8);
    const double span = hi_ - lo_;
    const float lo = float(lo_);
    // With an empty range everything above it is white.
    const float scale = span != 0.0 ? float(255.0 / span) : 0.0f;
    const float offset = span != 0.0 ? 0.5f : 0.0f;
    for (int r = 0; r < image_.rows; ++r) {
        uchar* line = grey_.scanLine(r);
        const float* in = image_.pixels.data() + std::size_t(r) * image_.cols;
        // The formula would give 0 everywhere here, so a plain threshold is used; a value equal to
        // lo, or NaN, stays black.
        if (span == 0.0) {
            for (int c = 0; c < image_.cols; ++c)
                line[c] = in[c] > lo ? 255 : 0;
            continue;
        }
        for (int c = 0; c < image_.cols; ++c) {
            float g = (in[c] - lo) * scale + offset;
            g = g >= 0.0f ? g : 0.0f; // NaN blanks become black
            g = g <= 255.0f ? g : 255.0f;
            line[c] = uchar(int(g));
        }
    }
}

double GreyImage::selectTest(const QPointF&, bool, QVariant*) const
{
    return -1;
}

// Pixels are centred on whole coordinates, so the outer edges lie half a pixel beyond the first
// and last centres.
QCPRange GreyImage::getKeyRange(bool& foundRange, QCP::SignDomain) const
{
    foundRange = !image_.isEmpty();
    return QCPRange(-0.5, image_.cols - 0.5);
}

QCPRange GreyImage::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const
{
    foundRange = !image_.isEmpty();
    return QCPRange(-0.5, image_.rows - 0.5);
}

void GreyImage::draw(QCPPainter* painter)
{
    if (grey_.isNull() || !mKeyAxis || !mValueAxis)
        return;
    // Screen rectangle of the whole picture, then only its visible part.
    const QPointF a = coordsToPixels(-0.5, -0.5);
    const QPointF b = coordsToPixels(image_.cols - 0.5, image_.rows - 0.5);
    const QRectF whole(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
        QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    const QRectF visible = whole.intersected(QRectF(clipRect()));
    if (visible.isEmpty() || whole.width() <= 0 || whole.height() <= 0)
        return;
    const double sx = grey_.width() / whole.width();
    const double sy = grey_.height() / whole.height();
    const bool flipX = a.x() > b.x();
    const bool flipY = a.y() > b.y();
    // Source rectangle in picture pixels. On a reversed axis the offset is counted from the far
    // side: a 50-column picture drawn 100 pixels wide, with screen pixels 0 to 40 visible, starts
    // at 50 - 40 * 0.5 = 30.
    double left = (visible.left() - whole.left()) * sx;
    double top = (visible.top() - whole.top()) * sy;
    if (flipX)
        left = grey_.width() - (visible.right() - whole.left()) * sx;
    if (flipY)
        top = grey_.height() - (visible.bottom() - whole.top()) * sy;
    const QRectF source(left, top, visible.width() * sx, visible.height() * sy);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Mirroring about the centre of the visible part leaves the target rectangle in place and only
    // reverses its content.
    if (flipX || flipY) {
        painter->translate(visible.center());
        painter->scale(flipX ? -1 : 1, flipY ? -1 : 1);
        painter->translate(-visible.center());
    }
    painter->drawImage(visible, grey_, source);
    painter->restore();
}

void GreyImage::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const
{
    painter->fillRect(rect, Qt::gray);
}
