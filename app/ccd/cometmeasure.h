// The comet side of a CCD measurement: the image's pixel scales, aperture
// radii given in thousands of kilometres at the comet, and the growth curve
// measured round a click on the comet.
#pragma once

#include "ccd/photometry.h"
#include "ccd/skybackground.h"
#include "imaging/fitscards.h"
#include "imaging/skycoords.h"
#include "observation/pixelscales.h"

#include <QString>
#include <optional>

// Pixel size in degrees for the Afrho radii and "kkm" apertures: the
// image's world coordinates (HeaderPixelScale), else the camera's mean
// scale / 3600. Nothing without either.
std::optional<double> ImagePixelSizeDeg(
    const FitsHeader& header, const std::optional<PixelScales>& scales);

// The coma diameter (arcminutes, 2 decimals) of an aperture of radius R
// pixels: 2 R x the mean camera scale / 60.
double ComaDiameter(double R, const PixelScales& scales);

// Pixels of an aperture of `kkm` thousand km at the comet, Delta AU away,
// on pixels of `pixelDeg` degrees: degrees(atan(rho / Delta)) / pixelDeg,
// truncated; rho = kkm / 149597.8707 AU.
int KkmToPx(double kkm, double pixelDeg, double delta);

// The "Aperture radius" field: a whole number of pixels >= 1, or a number
// of thousand km followed by "kkm" (converted with the pixel size and
// Delta). `error` says why a text gives no radius.
struct ApertureRadius {
    int px = 0;
    bool fromKkm = false; // the field should then show px
    QString error;
    bool ok() const { return error.isEmpty(); }
};
ApertureRadius GetRad(
    const QString& text, std::optional<double> pixelDeg, std::optional<double> delta);

// Whether an aperture of radius c round (x, y) stays on an image of `rows` x
// `cols`: trunc(x - c - 1) and trunc(y - c - 1) not below 0, trunc(x + c +
// 2) and trunc(y + c + 2) not beyond the width and height.
bool ApertureOnImage(double x, double y, double c, int rows, int cols);

// The message of a raised saturation flag ("Saturation possibility").
PhotomMessage SaturationMessage();

// The comet measurement round a click.
struct CometMeasureInput {
    double x = 0.0; // the click, column and row
    double y = 0.0;
    int R = 0; // aperture radius, pixels
    bool centroid = true; // centre on the light near the click
    bool acf = true; // the averaged-circle filter on the outer rings
    double skyLevel = 0.0; // the image's sky level (for the centroid)
    double searchRadius = 18.0; // centroid search radius
    double limit = 0.0; // saturation limit
    AcfSettings settings;
};

struct CometMeasure {
    PhotomFailure failure = PhotomFailure::None;
    bool saturated = false; // the flag of the aperture R: no record
    PixelPoint centre;
    SkyBackground sky;
    GrowthCurve curve; // empty after a bounds refusal; measured radii otherwise
    double magnitude = 0.0; // instrumental magnitude of the aperture R
    PhotomResult last; // the aperture R as measured (sky, net) for the messages
    // Refusal or saturation: the message to show (title empty when sound).
    PhotomMessage message() const;
    bool ok() const { return failure == PhotomFailure::None && !saturated; }
};

// Centre (the click, or its centroid), bounds (OutOfImage), the aperture
// below start + step + 1 (ApertureTooSmall), sky (SkyError), then the growth
// curve with or without the filter; the saturation flag of the aperture R
// sets `saturated`.
CometMeasure PerformCometMeasure(const ImageArray& image, const CometMeasureInput& in);
