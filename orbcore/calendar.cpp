#include "orbcore/orbcore.h"
