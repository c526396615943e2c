// The visual magnitude reduction and the circumstances of an observation:
// the comet's ephemeris with the Moon and the Sun for a date, time and site,
// the atmospheric extinction of a season, the straight-line fit of corrected
// star magnitudes over Argelander degrees, and the mean offset of measured
// star magnitudes.
#pragma once

#include "ephemeris/ephem.h"
#include "records/refstar.h"

#include <QList>
#include <QString>
#include <QStringList>

// Circumstances of an observation.
struct ObsCircumstances {
    ephem comet; // computed with "comet" and "extend": name, dist, r, alt,
                 // mag, ra, de, phase of the observation time
    double moonAlt = 0.0; // Moon altitude, degrees, 1 decimal
    double moonIllum = 0.0; // Moon illuminated fraction 0..1, 2 decimals
    double sunAlt = 0.0; // Sun altitude, degrees, 1 decimal
    QString elementLine; // the element line the comet was computed from; empty without
};

// Circumstances for the comet `destig` (exact designation, "103P",
// "C/2012 X1") at a UT date "YYYY/MM/DD" and time "HH:MM" for a site
// (longitude east positive and latitude, degrees; the elevation is not
// used). Every line of ./config-files/Elements.txt and then of
// ./config-files/CustomElements.dat that gives the designation is loaded and
// computed; the last one wins (and is kept in `elementLine`). A line that cannot be read or
// computed stops the scan, keeping the last result. With no matching line the ephemeris keeps its
// defaults (distances, altitude and magnitude 0, empty name). Throws InputError for a date or time
// that cannot be read.
ObsCircumstances CometObsInf(const QString& destig, const QString& date, const QString& time,
    double longitude, double latitude, double elevation = 0.0);

// The season choices of the extinction combo.
inline constexpr const char* kNoExtinction = "No Extinction";

// Extinction of a season choice at an altitude.
struct Extinction {
    double mag = 0.0; // extinction, magnitudes
    QString code = QStringLiteral(" "); // ICQ column 26: w, s, a, or one blank
};

// "Winter" (w, coefficient 0.035), "Summer" (s, 0.065), any other text but
// "No Extinction" (a, 0.05): orbcore::extcalc(coefficient, altitude (deg),
// elevation (m)). "No Extinction" gives 0 and one blank without computing.
// The air mass has a pole at -2.18 deg: altitudes below 0 give meaningless
// values (callers refuse them, see ProcessObs).
Extinction extcalc(const QString& extinction, double altitude, double elevation);

// Whether an Argelander degree can be used: finite with |degree| <= 99.
bool DegreeUsable(double degree);

// The result of a visual reduction.
struct VisualReduction {
    double mag = 0.0; // comet magnitude: the line's value at degree 0
    QString code = QStringLiteral(" "); // extinction code letter
    QList<double> x; // degrees of the used stars, list order
    QList<double> y; // corrected star magnitudes
    QStringList designations; // designations of the used stars
    QList<double> lineX; // fitted line for the plot: min(x), min(x)+0.02, ... < max(x)
    QList<double> lineY; // mag + t * slope
    double slope = 0.0;
    QString error; // "Input error" text naming the star; empty when reduced
    bool ok() const { return error.isEmpty(); }
};

// The visual reduction of the records flagged "o" (list order): x = degree,
// y = catalogue magnitude + star extinction - comet extinction, fitted as
// y = slope * x + mag by least squares with centred sums. When all degrees
// are equal the slope is 0 and mag the mean of y. Refused (error set, no
// values) when no record is used, when a degree is not usable, or, under a
// season, when a used star's altitude is not a number or is below 0; the
// error names the star by its row number (records not flagged "c", from 1)
// and its designation. The comet altitude is not checked here (the
// plausibility check reports a comet below the horizon).
VisualReduction ProcessObs(
    const RefStars& refstars, const QString& extinction, double cometalt, double elevation);

// Mean of (value - catalogue magnitude) over the records flagged "o"; NaN
// when there is none.
double MeanStar(const RefStars& stars);

// "{:4.2f} mag" of mean - (value - mag) rounded to 2 decimals: a star's
// deviation from the mean offset, as the CCD star dialog shows it.
QString DeviationText(double mean, double value, double mag);
