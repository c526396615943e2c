#pragma once
// Planted: the image layer reaching up to the star catalogues.
#include "stars/catalogue.h"
