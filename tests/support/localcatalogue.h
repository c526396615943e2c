// Local catalogue copies for tests: the 36 zone files of a Tycho-2
// ("olvektyc2/") or APASS ("16-olvekdr10/") directory below the working
// directory, holding designed stars and nothing else.
#pragma once

#include "support/workdir.h"

#include <QList>
#include <QString>

// A Tycho-2 star: position (degrees, J2000), VT and BT.
struct LocalTycStar {
    double ra = 0.0;
    double de = 0.0;
    double vt = 0.0;
    double bt = 0.0;
};
// Writes olvektyc2/ with the stars, identifiers 1-<n>-1 in order.
void WriteLocalTycho(const TempWorkDir& work, const QList<LocalTycStar>& stars);

// An APASS star: position (degrees, J2000), B and V (g', r', i' from them).
struct LocalApassStar {
    double ra = 0.0;
    double de = 0.0;
    double b = 0.0;
    double v = 0.0;
};
// Writes 16-olvekdr10/ with the stars, identifiers 1, 2, ... in order.
void WriteLocalApass(const TempWorkDir& work, const QList<LocalApassStar>& stars);
