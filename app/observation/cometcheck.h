// Whether the observation windows can work with a comet.
#pragma once

#include <QString>

// Whether the element lists hold `comet` (an exact designation); when they
// do not, a "Comet error" message asks for the comet to be added first.
bool CometHasElements(const QString& comet);
