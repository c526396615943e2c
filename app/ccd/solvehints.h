// The hints a frame is plate-solved with: its pixel scale from the selected
// camera and telescope, and its centre from the comet's predicted place.
#pragma once

#include "ccd/cometmeasure.h"
#include "imaging/platesolver.h"

#include <optional>

// Scale: the camera's mean binned pixel scale, within +-20 %. Centre: the
// comet's J2000 place (degrees), searched within 3 fields (the larger side
// at the expected scale; at least 2 degrees), or within 10 degrees when the
// scale is unknown. A hint whose input is missing is left out.
SolveHints FrameSolveHints(const std::optional<PixelScales>& scales,
    const std::optional<SkyPoint>& comet, int cols, int rows);
