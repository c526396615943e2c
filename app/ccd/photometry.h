// Aperture photometry on an image: the weights of a circular aperture with
// partial edge pixels, the net count and instrumental magnitude of one
// aperture, and the growth curve of a comet with the averaged-circle filter
// on its outer rings.
//
// Positions: x = column, y = row, fractional; a pixel's centre lies at
// whole-number coordinates. Radii in pixels. Instrumental magnitudes are
// 40 - 2.5 log10(net / sky): zero point 40, scaled by the local sky level.
#pragma once

#include "imaging/imagearray.h"
#include "observation/growthcurve.h"

#include <QString>
#include <QStringList>
#include <limits>
#include <map>
#include <optional>
#include <vector>

// 0 for v = 0, otherwise 0.5 with the sign of v: the step from a pixel
// centre at offset v to its far edge.
inline double cszero(double v)
{
    if (v == 0.0)
        return 0.0;
    return v > 0.0 ? 0.5 : -0.5;
}

// The part of the unit interval [b, b + 1] covered by the half chord h of a
// circle centred at 0, for an interval on one side of 0: an interval below 0
// (b < 0) is mirrored to [-(b + 1), -b]. Clamped to [0, 1].
double DeltaY(double h, double b);

// Area of the pixel square [a, a + 1] x [b, b + 1] inside the circle of
// radius r round the origin, by the trapezoid rule over 11 samples of the
// first coordinate (step 0.1). Samples beyond the circle are skipped. The
// result lies in [0, 1]; a square wholly inside gives 1.0 (to rounding),
// one wholly outside 0.
double Integrace(double a, double b, double r);

// Offset of pixel (row, col) from a centre (y0 row, x0 column).
struct MatrixOffset {
    double dr = 0.0;
    double dc = 0.0;
};
inline MatrixOffset ImgToMatrix(int row, int col, double y0, double x0)
{
    return { row - y0, col - x0 };
}

// The rows [row0, row1) and columns [col0, col1) of an image that a
// measurement reads.
struct PixelBox {
    int row0 = 0;
    int row1 = 0;
    int col0 = 0;
    int col1 = 0;
    int height() const { return row1 - row0; }
    int width() const { return col1 - col0; }
    bool isEmpty() const { return row1 <= row0 || col1 <= col0; }
};

// Aperture weights over their box only (never an image-sized array): 0
// outside the circle, the part of the pixel's area inside it at the edge,
// 1 for pixels wholly inside.
struct ApertureWeights {
    PixelBox box;
    std::vector<float> w; // box.height() x box.width(), row after row

    // Weight of image pixel (row, col); 0 outside the box.
    float at(int row, int col) const
    {
        if (row < box.row0 || row >= box.row1 || col < box.col0 || col >= box.col1)
            return 0.0f;
        return w[std::size_t(row - box.row0) * std::size_t(box.width())
            + std::size_t(col - box.col0)];
    }
};

// Weights of the circle of radius r (pixels, > 0) round (y0 row, x0 column)
// on an image of `rows` x `cols`. The box runs from trunc(centre) +
// trunc(-r - 1) to trunc(centre) + trunc(r + 2) (exclusive) in both
// directions, cut to the image. A pixel whose far corner lies within r has
// weight 1, any other Integrace(dr - 0.5, dc - 0.5, r).
ApertureWeights PhotomMatrix(double y0, double x0, double r, int rows, int cols);

// Why a measurement gave no magnitude.
enum class PhotomFailure {
    None,
    BlankPixels, // a non-finite pixel has weight in the aperture
    NonPositive, // sky level or net count <= 0: no logarithm
    SkyError, // no pixel left to estimate the sky from
    OutOfImage, // the aperture reaches beyond the image
    ApertureTooSmall, // growth curve: fewer than three radii, or below the start
};

// The outcome of one aperture.
struct PhotomResult {
    PhotomFailure failure = PhotomFailure::None;
    double magnitude = std::numeric_limits<double>::quiet_NaN();
    bool flag = false; // a pixel x weight reached the saturation limit
    double net = 0.0; // sum of (pixel - sky) x weight
    double sky = 0.0;
    bool ok() const { return failure == PhotomFailure::None; }
};

// The message box text (title, text) of a failure; empty for None.
struct PhotomMessage {
    QString title;
    QString text;
};
PhotomMessage PhotomFailureMessage(const PhotomResult& result);

// 40 - 2.5 log10(net / sky); NaN when net or sky is not above 0.
double InstrumentalMag(double net, double sky);

// One aperture of radius r round (x0 column, y0 row) with sky level `sky`:
// net = sum of (pixel - sky) x weight, flag = any pixel x weight >= limit
// (over weights > 0). Refused (BlankPixels) when a non-finite pixel has
// weight > 0, (NonPositive) when sky or net is not above 0.
PhotomResult Photometry(
    const ImageArray& image, double x0, double y0, double r, double sky, double limit);

// Growth-curve settings: positions 4 to 7 of the defaults list.
struct AcfSettings {
    int start = 3; // "Starting radius (px)", whole >= 1
    int step = 2; // "Radius steps (px)", whole >= 1
    double ignore = 7.0; // "ACF ignore radius (px)": rings up to it summed plainly
    double cut = 100.0; // "ACF cut (% above average)"
};
// The settings read from the defaults list; nothing, with a message naming
// the setting in `error`, when the start or the step is not a whole number
// >= 1, or the ignore radius or cut is not a number.
std::optional<AcfSettings> AcfSettingsFromDefaults(const QStringList& defaults, QString* error);

// Net count of one ring with the averaged-circle filter: the net value per
// unit area u = (pixel - sky) over the ring's pixels of weight w != 0; with
// m their median, the pixels with u <= m (1 + cut/100) are kept, and the
// ring gives (sum of all w) x (mean of kept u, weighted by w). The smaller
// of that and the plain sum is returned. A median <= 0 (pure noise, a ring
// below the sky) or no kept pixel gives the plain sum.
double AverCircFlt(const ApertureWeights& ring, const ImageArray& image, double sky, double cut);

struct GrowthResult {
    PhotomResult last; // the aperture r: magnitude, flag (any ring so far), net, sky
    GrowthCurve curve;
};

// The comet's growth curve round (x0, y0) up to radius r: radii start,
// start + step, ... below r, then r. Each ring (the circle less the one
// before) is added to the net count; rings beyond the ignore radius and
// always the last ring through AverCircFlt when `filter` is on, plainly
// otherwise. The flag, once raised by any ring, stays. Inner radii whose net
// is not above 0 are left out of the curve. Refused when r < start + step + 1
// (ApertureTooSmall), on blank pixels, or when the sky or the final net is
// not above 0; the curve then holds what was measured.
GrowthResult PhotometryACF(const ImageArray& image, double x0, double y0, int r, double sky,
    double limit, const AcfSettings& settings, bool filter = true);
