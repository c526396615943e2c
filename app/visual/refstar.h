// The reference-star record lives with the observation records, where the
// CCD measurements can reach it too.
#pragma once

#include "records/refstar.h"
