// World coordinates of images and charts: pixel position <-> right ascension
// and declination through the header's WCS, with wcslib doing the
// projection.
//
// Pixel positions are handed to wcslib as they are given, as 1-based FITS
// pixel coordinates, although the windows use 0-based array positions; both
// directions use the same convention, so a round trip returns the start.
#pragma once

#include "imaging/fitscards.h"

#include <QString>
#include <memory>
#include <optional>

struct SkyPoint {
    double ra = 0.0; // right ascension, degrees [0, 360)
    double de = 0.0; // declination, degrees
};

struct PixelPoint {
    double x = 0.0; // column position
    double y = 0.0; // row position
};

// A celestial WCS built once from a header, for converting many positions.
class SkyProjection {
public:
    // The WCS that wcslib reads from the header (CD-matrix, PC-matrix and
    // CROTA2 forms, SIP distortion; the chart header as a two-axis TAN WCS).
    // The primary description (no alternate letter) is taken, else the first.
    // A WCS of more than two axes (a colour cube) is cut down to the image's
    // first two pixel axes, which must carry right ascension and declination
    // (in either order: a transposed WCS with declination first also works).
    // Nothing, with the reason in `error`, when the header has no celestial
    // WCS on those axes.
    static std::optional<SkyProjection> FromHeader(
        const FitsHeader& header, QString* error = nullptr);

    SkyProjection(SkyProjection&&) noexcept;
    SkyProjection& operator=(SkyProjection&&) noexcept;
    ~SkyProjection();

    // Pixel (x, y) -> (RA, Dec) in degrees; nothing when wcslib refuses.
    std::optional<SkyPoint> toWorld(double x, double y) const;
    // (RA, Dec) in degrees -> pixel (x, y); nothing when the position cannot
    // be projected (for TAN: 90 degrees or more from the tangent point).
    std::optional<PixelPoint> toPixel(double ra, double de) const;

private:
    struct Impl;
    explicit SkyProjection(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

// One conversion each; the WCS is built from the header at every call.
std::optional<SkyPoint> PixToWorld(const FitsHeader& header, double x, double y);
std::optional<PixelPoint> WorldtoPix(const FitsHeader& header, double ra, double de);

// The finder chart's 13-key header of a chart `field` degrees wide centred on
// (ra, de) degrees: 2048 x 1536 square pixels, RA---TAN/DEC--TAN, reference
// pixel (1024, 768), CDELT1 = CDELT2 = -(field / 2048), units "deg".
FitsHeader ChartHeader(double ra, double de, double field);

// Whether the header scales its pixels by a CD matrix (any of CD1_1,
// CD1_2, CD2_1, CD2_2). A CDELT1 written beside a CD matrix is not the pixel
// size (programs often leave it at 1); with a PC matrix or CROTA2 it is.
bool HasCdMatrix(const FitsHeader& header);

// The pixel size of an image in degrees from its world coordinates:
// sqrt(|det CD|) with a CD matrix (missing elements 0), else |CDELT1|.
// Nothing when neither gives a finite size above 0.
std::optional<double> HeaderPixelScale(const FitsHeader& header);

struct TailPa {
    double separation = 0.0; // degrees
    double pa = 0.0; // position angle, degrees, 0 <= pa < 360, north through east
};

// Separation and position angle of the second sky position seen from the
// first. Identical positions give separation 0 and PA 0.
TailPa SkySeparationPa(SkyPoint from, SkyPoint to);

// The same for two pixel positions of an image or chart (first (x, y), then
// (xt, yt)); nothing when either position has no world position.
std::optional<TailPa> CalcTailpa(
    const FitsHeader& header, double x, double y, double xt, double yt);
