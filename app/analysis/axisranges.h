// Axis limits of the light curve: from the rows, from the typed fields and
// from the comet's returns, the conversion of the x limits when the axis
// kind changes, and the half period and perihelion lookups they rest on.
//
// Date-times are carried as keys: seconds since 1970-01-01 00:00 UTC (the
// keys of the plot's date axis).
#pragma once

#include "analysis/obsfilter.h"

#include <QDateTime>

// Key of a Julian Date: its date-time (JdaytoDtime, seconds truncated) as
// seconds since 1970-01-01 UTC.
double DateKey(double jd);
// Date-time of a key.
QDateTime KeyDateTime(double key);

// Limits in the form the fields show them: x from and to, faint and bright
// magnitude.
struct TextLimits {
    QString from;
    QString to;
    QString faint;
    QString bright;
};

// Limits as numbers: x from and to (keys on a "Date" axis), faint and
// bright magnitude.
struct Limits {
    double from = 0.0;
    double to = 0.0;
    double faint = 0.0;
    double bright = 0.0;
};

// x limits of the rows in the given kind and the magnitude limits:
// "Date" as YYYY/MM/DD.dd texts of the earliest and latest jd, other kinds
// rounded to 0.001; the largest (faintest) and smallest magnitude rounded to
// 0.1. Nothing for no rows.
std::optional<TextLimits> getranges(const AnalysisRows& rows, int kind);

// Limits of the included rows (x as keys on a "Date" axis); with `compare`
// and excluded rows, widened to cover those too. Nothing when the rows to
// measure are empty.
std::optional<Limits> NumRanges(
    int kind, const AnalysisRows& included, const AnalysisRows& excluded, bool compare);

// The four field texts as limits: the x limits of a "Date" axis read with
// timecvt (as keys), otherwise as numbers; magnitudes as numbers (the larger
// taken as the faint one). `read.field` names a field that is unreadable
// ("Axis y ranges: From") or an x From after its To.
struct LimitsRead {
    Limits limits;
    QString field;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
LimitsRead StrNumRanges(int kind, const TextLimits& texts);

// The smallest and largest x field of the included rows (of both lists with
// `compare`), keys on a "Date" axis. Nothing when the rows are empty.
std::optional<QPair<double, double>> GetListLim(
    const AnalysisRows& included, const AnalysisRows& excluded, int kind, bool compare);

// Default x limits from the enabled returns' element lines: "Date" the
// earliest perihelion minus and the latest plus 100 days (keys), "Days from
// T" -100 and 100, "r" the smallest q and the largest q + 0.5, "Log(r)"
// their log10. With no return enabled every perihelion of the table is
// used; nothing when the table is empty.
std::optional<QPair<double, double>> GetDefaultLim(
    int kind, const ReturnList& returns, const PerihelionTable& perihelions);

// Half the orbital period in days: a^1.5 * 365.25 / 2 for an ellipse with
// a = q / (1 - e) below 14 AU, else 19133 / 2 = 9566.5 days (long-period,
// parabolic and hyperbolic orbits).
double perilen(double e, double q);

// `days` clamped to [-half, half].
double DTNorm(double days, double half);

// Days (unsigned) from perihelion to the distance r (AU) on the orbit q, e:
// finddt, with 0 for r <= q and the half period beyond aphelion (where the
// orbit never reaches r).
double DaysToR(double r, double q, double e);

// Element line and perihelion JD of a return: the first perihelion of the
// table with its label. Nothing when the table has none.
std::optional<PerihelionEntry> FindPeriele(
    const PerihelionTable& perihelions, const QString& label);

// x position of a perihelion marker: "Date" the key of the element line's T,
// "Days from T" 0, "r" q, "Log(r)" log10 q. Nothing for an unreadable line.
std::optional<double> GetPlineX(const PerihelionEntry& perihelion, int kind);

// One x limit in all four kinds.
struct ConversionRecord {
    QString date; // YYYY/MM/DD.dd
    double days = 0.0;
    double r = 0.0;
    double logr = 0.0;
};
struct RangeConversionResult {
    ConversionRecord from;
    ConversionRecord to;
    // The limits to show in the new kind's fields (date texts, or numbers
    // rounded to 0.001 in plain form).
    QString fromText;
    QString toText;
};

// Converts the typed x limits from `previousKind` to `newKind` with the
// first enabled return (its T and half period); "r"/"Log(r)" limits become
// the symmetric day range -D..+D with D = DaysToR of the to-limit. With more
// than one enabled return the new kind's limits are those observed in the
// filtered rows (both lists with `compare`). Nothing when no return is
// enabled, or (`read` set) when a limit is unreadable.
std::optional<RangeConversionResult> RangeConversion(const ReturnList& returns,
    const PerihelionTable& perihelions, const AnalysisRows& included, const AnalysisRows& excluded,
    const XRange& range, int newKind, bool compare, RangeRead* read = nullptr);

// A date text with enough decimals of the day for the ephemeris (to about a
// millisecond): "2020/7/4.053900".
QString PreciseDate(double jd);
