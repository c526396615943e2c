// The binning check of the CCD window: the ratio of the camera's resolution
// to the image size along both axes.
#pragma once

#include <QString>
#include <optional>

struct BinningCheck {
    int ratio1 = 1; // whole-number ratio along the first axis
    int ratio2 = 1; // whole-number ratio along the second axis
    int choice = 0; // index of the binning choice: 0 "1x1", 1 "2x2", 2 "3x3"
    QString label; // "1x1", "2x2" or "3x3"
    bool matches() const { return ratio1 == ratio2; } // the window refuses the image otherwise
};

// Image `height` x `width` pixels from a camera of resolution X x Y (texts of
// the camera record). When height < width and the whole part of X exceeds
// the whole part of Y, ratio 1 = X / width and ratio 2 = Y / height;
// otherwise ratio 1 = Y / height and ratio 2 = X / width. Both are rounded
// half away from zero; ratio 1 of 1, 2 or 3 picks that binning, anything
// else "1x1". Nothing when a resolution is not a positive number or the
// image is empty.
std::optional<BinningCheck> SetBinning(
    int height, int width, const QString& resolutionX, const QString& resolutionY);
