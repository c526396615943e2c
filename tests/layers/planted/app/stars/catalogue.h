#pragma once
#include "common/text.h"
#include "imaging/image.h"
