#include "common/services.h"
