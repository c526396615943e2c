// Magnitude corrections and the filtering of analysis rows by axis range,
// signs, returns, kinds, observers and the band around the light curve.
#pragma once

#include "analysis/analysisrows.h"

#include <QMap>

// x-axis kinds and magnitude kinds.
enum AxisKind { kAxisDate = 0, kAxisDays = 1, kAxisR = 2, kAxisLogR = 3 };
QStringList AxisKindNames(); // "Date", "Days from T", "r", "Log(r)"
QStringList MagKindNames(); // "mag", "mag - 5*log(dist)"

// The x range as typed: axis kind, from- and to-text (dates YYYY/MM/DD with
// an optional day fraction on a "Date" axis, numbers otherwise).
struct XRange {
    int kind = kAxisDate;
    QString from;
    QString to;
};

// The x range as numbers: Julian Dates on a "Date" axis, else days, r or
// log r.
struct NumRange {
    int kind = kAxisDate;
    double from = 0.0;
    double to = 0.0;
};

// The outcome of reading a range: the numbers, or the field that could not
// be read ("Axis x ranges: From") and why.
struct RangeRead {
    NumRange range;
    QString field;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Reads the x range: dates must be calendar dates, numbers finite; From may
// not lie after To.
RangeRead ReadXRange(const XRange& range);

// The correction vector: distance flag, phase flag (settings 6),
// forward-scattering flag (settings 7), personal flag (settings 5).
struct Corrections {
    int distance = 0;
    int phase = 0;
    int forward = 0;
    int personal = 0;
};

struct FilterResult {
    AnalysisRows included;
    AnalysisRows excluded;
    NumRange range; // the x range widened by the margin of its kind
    RangeRead read; // why nothing was filtered (range unreadable)
    bool ok() const { return read.ok(); }
};

// Whether a row lies strictly inside the band of +/- `band` magnitudes
// around the model H0 + 5 log10(dist) d + 2.5 n logr (d = 0 when the
// magnitudes are reduced by the distance term, `distanceFlag` 1). H0 and n
// start at 4.0 and 4.0; every formula with from < days < to replaces them
// (the last match wins); formulas of style ":" (the survival limit) are not
// light curves and are skipped.
bool ObsScatter(double days, double mag, double dist, double logr, const FormulaList& formulas,
    double band, int distanceFlag);

// Corrects copies of the rows (distance, phase, forward scattering with the
// dust-to-gas ratio of settings 8, personal coefficients of "vis" rows from
// Personal-coef.txt), widens the x range by its margin (1 day on "Date",
// 0.1 on "Days from T", 0.01 on "r", 0.001 on "Log(r)"), keeps rows inside
// it, drops signed rows as settings 0 and 1 say and rows of disabled
// returns, and splits the rest into included rows (enabled kind and
// observer, inside the border band when settings 2 is on) and excluded
// rows, both in row order. An unreadable range filters nothing (see `read`).
FilterResult filtered_obs(const FormulaList& formulas, const AnalysisRows& rows,
    const PerihelionTable& perihelions, const AnalysisSettings& settings, const KindList& kinds,
    const ObserverList& observers, const ReturnList& returns, const XRange& range,
    const Corrections& corrections);

// The x field of a row for an axis kind: jd, days, r or logr.
double RowField(const AnalysisRow& row, int kind);
