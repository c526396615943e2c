// A site from which a comet is well placed, for window tests that measure
// it (header only: it needs olvek_visual, which the CCD and visual window
// tests link).
#pragma once

#include "observation/reduction.h"

#include <QString>

// The settings.dat location line "Site;<lon>;<lat>;300;0" of the first place
// on a 10-degree grid where `comet` stands more than 15 degrees high and the
// Sun more than 7 degrees below the horizon at `date` and `time` (UT), or
// "Site;0;0;300;0" when there is none. The elements must be in place.
inline QString DarkSiteLine(const QString& comet, const QString& date, const QString& time)
{
    for (int lon = -180; lon < 180; lon += 10)
        for (int lat = -50; lat <= 60; lat += 10) {
            const ObsCircumstances c = CometObsInf(comet, date, time, lon, lat);
            if (c.comet.alt > 15 && c.sunAlt < -7)
                return QStringLiteral("Site;%1;%2;300;0").arg(lon).arg(lat);
        }
    return QStringLiteral("Site;0;0;300;0");
}
