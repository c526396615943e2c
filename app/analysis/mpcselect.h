// The selection of MPC magnitudes of one return: the light-curve intercept
// (and, when asked, the slope) of the return's total and nuclear
// magnitudes, and the brightest given percentage of them about that curve.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class comet;

struct MpcParams {
    double intercept = 0.0; // H0, magnitudes
    double slope = 0.0; // n
    QStringList lines; // record lines of the return and kinds
    QString elements; // element line of the reference date
};

// `reference` is a perihelion year followed by "/07/01.00". The element line
// is the comet's for that date; a record line belongs to the return when the
// perihelion nearest to its date has that year; "mpct" lines are kept with
// `total`, "mpcn" lines with `nuclear`. With `slope` not 0 the intercept is
// the mean of mag - 5 log10(dist) - 2.5 slope log10(r); with 0 the slope n =
// 2, 3, ..., 8 whose standard deviation (divided by the count), rounded to
// 0.01, is smallest (the smaller n on a tie) is taken with its mean. Nothing
// when no line is kept or the reference date has no element line.
std::optional<MpcParams> MPCComParam(const QString& reference, const comet& entry,
    const QStringList& lines, double slope, bool total, bool nuclear);

// The slope choice of a free MPC fit: for each candidate n (in increasing
// order) the standard deviation of its values; the smallest rounded to 0.01
// wins, the first (smaller n) on a tie. Returns the index.
int SmallestRoundedSpread(const QList<double>& spreads);

struct MpcSelection {
    QStringList selected; // record lines below the threshold
    double threshold = 0.0;
    // Date keys (seconds since 1970 UTC) and magnitudes.
    QList<double> modelDates, modelMags;
    QList<double> selectedDates, selectedMags;
    QList<double> excludedDates, excludedMags;
};

// The percentage point (linear interpolation between ranks, rank
// (count - 1) * percentage / 100) of the values; NaN for none.
double Percentile(QList<double> values, double percentage);

// Residuals of the lines about H0 = intercept, n = slope on the element
// line; lines below the `percentage` point of the residuals are selected
// (every line kept: equal residuals do not replace each other); the model
// curve runs one point per day from the earliest to the latest date.
// Nothing for no readable line.
std::optional<MpcSelection> FilterMPCObs(const QString& elements, const QStringList& lines,
    double percentage, double intercept, double slope);
