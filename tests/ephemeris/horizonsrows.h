// Rows of a JPL Horizons geocentric ephemeris (CSV table between $$SOE and
// $$EOE) used as reference positions.
#pragma once

#include <QString>
#include <QVector>

struct HorizonsRow {
    double jd; // JD (UT), 0h of the date
    double raDeg; // astrometric RA, ICRF (deg)
    double decDeg; // astrometric Dec, ICRF (deg)
    double r; // heliocentric distance (AU)
    double delta; // geocentric distance (AU)
    double elong; // solar elongation S-O-T (deg)
    double phase; // phase angle S-T-O (deg)
};

// The rows of a Horizons file below tests/data; empty when it cannot be read.
QVector<HorizonsRow> readHorizons(const QString& relative);

// Element line of a comet whose name field starts with `name`, from a file
// below tests/data (by default the sample of the MPC element list); empty when
// not found.
QString sampleElements(
    const QString& name, const QString& relative = QStringLiteral("ephemeris/elements_sample.txt"));

// Angular separation (deg) of two positions given in degrees.
double separationDeg(double ra1, double de1, double ra2, double de2);
