// The comet's magnitude from measured comparison stars, and the dust
// quantity Afrho of each aperture of its growth curve.
#pragma once

#include "observation/afrhotable.h"
#include "observation/growthcurve.h"

#include <QList>
#include <QString>
#include <functional>

// One measured comparison star: instrumental magnitude, catalogue
// magnitude, altitude (degrees).
struct MagStar {
    double inst = 0.0;
    double cat = 0.0;
    double altitude = 0.0;
};

// Extinction (magnitudes) at an altitude (degrees) of the chosen season;
// an empty function for "No Extinction".
using ExtinctionAt = std::function<double(double altitude)>;

struct CometMag {
    double mag = 0.0; // comet magnitude
    double sd = 0.0; // population standard deviation of the star values
    QList<double> values; // per star: cat - (inst - comet inst) + star extinction
};

// The comet's magnitude: mean of the star values less the comet's
// extinction at its altitude. NaN magnitude and deviation without stars.
CometMag CalculateMag(
    double cometInst, double cometAlt, const QList<MagStar>& stars, const ExtinctionAt& extinction);

// The six lists of the Afrho computation, in order, and the rows.
struct AfrhoResult {
    QList<double> radiusKm; // 1: aperture radius at the comet, km, every radius
    QList<double> mag; // 2: comet magnitude in that aperture
    QList<double> logRadius; // 3: log10 of the radius
    QList<double> fitted; // 4: the fitted magnitude at each log10 radius
    QList<double> afrhoRadiusKm; // 5: radii below the Afrho limit
    QList<double> afrho; // 6: their Afrho, cm
    QList<AfrhoRow> rows; // rows below the limit; none for band C
    double slope = 0.0; // d mag / d log10 rho of the fit at the largest radius
    // Why nothing was computed (the date or time cannot be read, the Afrho
    // limit is not a number above 0), naming the field; empty otherwise.
    QString error;
    bool ok() const { return error.isEmpty(); }
};

struct AfrhoInput {
    GrowthCurve curve;
    QList<MagStar> stars;
    ExtinctionAt extinction;
    double cometAlt = 0.0; // degrees
    double pixelDeg = 0.0; // pixel size, degrees
    double delta = 0.0; // AU, rounded to 3 decimals
    double r = 0.0; // AU, rounded to 3 decimals
    double phase = 0.0; // degrees
    double sigma = 0.0; // deviation of the full-aperture magnitude
    QString comet; // as named in the record
    QString date; // YYYY/MM/DD
    QString time; // HH:MM
    QString band; // C, B, V, R, I, g', r', i'
    double sunMag = 0.0; // the Sun's magnitude in the band (0 for C)
    double limitKm = 60000.0; // Afrho only for radii below this
};

// For each radius k: rho = tan(k x pixel size) x Delta x 149597870.7 km;
// m = CalculateMag of the curve's magnitude; below the limit Afrho = K x
// 2.512^(sun - m) with K = (2 Delta r 149597870.7)^2 / rho x 1e5 cm, its
// error the mean distance to the values at m -/+ sigma/2. The magnitudes
// are fitted as a polynomial in log10 rho by least squares, of degree 2
// (1 with two radii, 0 with one); the slope is its derivative at the
// largest radius. A date or time that cannot be read, or a limit that is not
// a number above 0, gives no lists and `error` naming the field (never rows
// with a date of "nan", or no rows without a word).
AfrhoResult AfrhoCalc(const AfrhoInput& in);

// The completeness check after AfrhoCalc: a slope below -0.15 means the
// largest aperture does not hold the whole coma.
bool IncreaseAperture(double slope);
inline const char* kIncreaseApertureTitle = "Increase aperture";
inline const char* kIncreaseApertureText
    = "Your measure is most likely underestimated, please remeasure comet with larger aperture";
