// The pixel scales of a camera on a telescope, as the CCD record and the
// Afrho radii use them.
#pragma once

#include <QString>
#include <optional>

// Pixel scales of the camera on the telescope in arc seconds per pixel,
// binned: pixel size (um) / focal length (mm) x 206.3 x binning, unrounded.
struct PixelScales {
    double x = 0.0;
    double y = 0.0;
    int binning = 1;
    // The scales of the ICQ record, pixel size / focal length x 206.3
    // rounded to 0.1" before binning.
    double xpix() const;
    double ypix() const;
    double mean() const { return (x + y) / 2.0; }
};

// Nothing when a pixel size or the focal length is not a number above 0 or
// the binning is not 1 to 3.
std::optional<PixelScales> CameraPixelScales(
    const QString& pixelSizeX, const QString& pixelSizeY, const QString& focalLength, int binning);
