// Helpers of the planner tests: the real catalogue files written into the
// test's working directory, and a textbook solar position to check night
// times and best moments against.
#pragma once

#include "support/workdir.h"

#include <QDateTime>
#include <QFile>

#include <cmath>
#include <numbers>

inline QByteArray testDataBytes(const QString& relative)
{
    QFile file(testData(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ./config-files/ with the element list below tests/data as Elements.txt,
// the given MagParams.dat and empty CustomElements.dat and CometData.dat.
inline void writeCatalogue(const TempWorkDir& work, const QString& elementList,
    const QByteArray& magParams = {}, const QByteArray& custom = {})
{
    work.write(QStringLiteral("config-files/Elements.txt"), testDataBytes(elementList));
    work.write(QStringLiteral("config-files/CustomElements.dat"), custom);
    work.write(QStringLiteral("config-files/CometData.dat"), {});
    work.write(QStringLiteral("config-files/MagParams.dat"), magParams);
}

inline const QString kList2024 = QStringLiteral("catalogue/CometEls_epoch2024-01-04.txt");
inline const QString kList2026 = QStringLiteral("catalogue/CometEls_epoch2026-01-03.txt");

// Geometric altitude of the Sun's centre (deg) at a UT moment for a site
// (longitude east, latitude, deg): the low-precision formulas of the
// Astronomical Almanac (good to about 0.01 deg in declination), with the
// mean sidereal time of Greenwich.
inline double textbookSunAltitude(const QDateTime& ut, double longitude, double latitude)
{
    constexpr double rad = std::numbers::pi / 180.0;
    const double jd = 2440587.5 + ut.toMSecsSinceEpoch() / 86400000.0;
    const double n = jd - 2451545.0;
    const double L = 280.460 + 0.9856474 * n;
    const double g = (357.528 + 0.9856003 * n) * rad;
    const double lambda = (L + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g)) * rad;
    const double eps = (23.439 - 0.0000004 * n) * rad;
    const double ra = std::atan2(std::cos(eps) * std::sin(lambda), std::cos(lambda));
    const double dec = std::asin(std::sin(eps) * std::sin(lambda));
    const double gmst = 280.46061837 + 360.98564736629 * n; // deg
    const double hourAngle = (gmst + longitude) * rad - ra;
    const double phi = latitude * rad;
    return std::asin(
               std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(hourAngle))
        / rad;
}
