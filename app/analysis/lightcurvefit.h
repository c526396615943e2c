// The fit of the light-curve law m - 5 log10(dist) = H0 + 2.5 n log10(r) to
// analysis rows, with an optional magnitude offset per observer, and the
// formula text lines the analyzer shows, reads and stores.
#pragma once

#include "analysis/analysisrows.h"

// The offset of one observer's magnitudes from the common curve.
struct ObserverOffset {
    QString observer; // code as in the rows
    double offset = 0.0; // magnitudes, added to the model for that observer
    int count = 0; // rows of that observer in the fit
};

// One fitted formula.
struct FitResult {
    double h0 = 0.0;
    double n = 0.0;
    double dispersion = 0.0; // RMS residual, magnitudes
    int count = 0; // rows fitted
    double from = 0.0; // days from perihelion
    double to = 0.0;
    QList<ObserverOffset> offsets; // with the observer-offset option
};

// What the fit saw on one side: rows and, when it could not be fitted,
// the distinct logr values.
struct FitCount {
    int rows = 0;
    int distinctLogr = 0;
};

struct AnalysisResult {
    QList<FitResult> fits; // one, or up to two with perihelion asymmetry
    QList<FitCount> counts; // one per side tried, in order
    // With perihelion asymmetry, one line for each side that could not be
    // fitted, in parentheses (a line the formula reader skips):
    // "(after perihelion not fitted: 2 observations, 2 different values of r;
    // a fit needs at least 3 observations with 2 different values of r)".
    QStringList unfitted;
};

// Fits the rows (magnitudes already m - 5 log10(dist), corrected):
//  - free slope (settings 9 off): least squares y = a x + b with x = logr,
//    H0 = b, n = a / 2.5; needs >= 3 rows with >= 2 distinct logr;
//  - fixed slope (settings 9 on, n = settings 10): H0 the mean of
//    y - 2.5 n x; needs >= 3 rows (one r is enough);
//  - perihelion asymmetry (settings 4): rows with days <= 0 and days > 0
//    fitted apart with free slopes; the first result spans from the
//    smallest days of all rows to 0, the second from 0 to the largest; a
//    side that cannot be fitted gives no result (console line) and a line of
//    `unfitted` saying why.
// The dispersion is the RMS residual in every case. From- and to-day are the
// smallest and largest days of the rows.
// With settings 12 on, every observer with at least settings 13 rows on the
// fitted side gets its own offset b (the others share b = 0) and the model
// is H0 + 2.5 n logr + b; the row sum of the offsets is 0, so H0 stays
// comparable with the plain fit. The normal equations are accumulated row
// by row (no design matrix).
AnalysisResult Analysis(const AnalysisRows& rows, const AnalysisSettings& settings);

// The fit of one side; nothing when it has too few rows. `slope` fixed when
// given. `minOffsetRows` 0: no observer offsets.
std::optional<FitResult> FitRows(
    const AnalysisRows& rows, std::optional<double> slope, int minOffsetRows);

// Formula text lines.
// "H0={:5s} mag, n={:5s} [{:s}, {:s}]" with the texts as stored.
QString StoredFormulaText(
    const QString& h0, const QString& n, const QString& from, const QString& to);
// "H0={:5.2f} mag, n={:5.2f} [inf, inf]".
QString ElementFormulaText(double h0, double n);
// "H0={:5.2f} mag, n={:5.2f} [{:6.1f}, {:6.1f}]", then
// "(number:{:5.0f}, +/-:{:5.2f} mag)", then one line per observer offset
// "(observer BOR: -0.23 mag, 247 obs)".
QStringList FitResultText(const FitResult& fit);

// The four texts of a formula text line (blanks and "H0=", "mag", "n=",
// "]" removed; then H0, ",", n, "[", from-day, ",", to-day). H0 and n must
// be finite numbers, the days numbers or "inf". Nothing otherwise.
struct FormulaTexts {
    QString h0;
    QString n;
    QString from;
    QString to;
};
std::optional<FormulaTexts> ReadFormulaText(const QString& line);

// The formula of a formula text line ("inf" from-day -9999, to-day 9999).
std::optional<Formula> FormulaFromText(const QString& line, const QString& style);

// The additional formulas of a text box: every non-empty line starting with
// "H0=" read with style "--"; lines starting with "(" are skipped. Lines
// that are neither, or formula lines that cannot be read, are listed in
// `bad` and left out.
FormulaList AdditionalFormulas(const QString& box, QStringList* bad = nullptr);

// The outcome of storing a comet's formulas.
struct SaveOutcome {
    bool saved = false;
    QString title;
    QString message;
};

// Rewrites ./config-files/MagParams.dat with the formula lines of `box` for
// `designation`: every line of other comets in its order (the first
// comma-separated field compared exactly), then "designation,H0,n,from,to"
// per formula. Lines starting with "(" are skipped; any other line that is
// not a formula text line refuses the save naming it. A file that exists
// but cannot be read is not rewritten. Written atomically.
SaveOutcome SaveMagParams(const QString& designation, const QString& box);
