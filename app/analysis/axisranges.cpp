/*
 * Moves axis limits between text and numbers and between the four x kinds: date, days from
 * perihelion, r and log r. Rows carry Julian Dates, while numeric date limits are seconds since
 * 1970 in UTC, so a date range found from rows or perihelions goes through DateKey as its last
 * step. Limits come from the rows, from the typed fields or, failing both, from the orbital
 * elements. RangeConversion carries a typed range to another kind along the orbit of one return,
 * with perilen, DTNorm and DaysToR keeping the days within half a period.
 */
#include "analysis/axisranges.h"

#include "catalogue/elementline.h"
#include "common/numtext.h"
#include "ephemeris/datetext.h"
#include "ephemeris/ephem.h"
#include "ephemeris/inputerror.h"
#include "orbcore/orbcore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

double DateKey(double jd)
{
    // The second way is taken only when JdaytoSecs has no result; an exception from it passes on
    // to the caller.
    if (const std::optional<qint64> secs = JdaytoSecs(jd))
        return static_cast<double>(*secs);
    return static_cast<double>(JdaytoDtime(jd).toSecsSinceEpoch()); // throws
}

QDateTime KeyDateTime(double key)
{
    // Rounded to the nearest second and kept in UTC, so the local time zone cannot shift the
    // calendar day.
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(std::llround(key)), Qt::UTC);
}

QString PreciseDate(double jd)
{
    const auto [year, month, day] = orbcore::gdate(jd);
    char buffer[64] = {};
    // Seven decimals of a day resolve about 0.009 seconds. Year and month are not padded, as in
    // 2020/7/3.6400000.
    std::snprintf(buffer, sizeof buffer, "%d/%d/%.7f", int(year), int(month), day);
    return QString::fromLatin1(buffer);
}

namespace {

QString rounded3(double value)
{
    return PlainNumber(RoundHalfAway(value, 3));
}

} // namespace

std::optional<TextLimits> getranges(const AnalysisRows& rows, int kind)
{
    if (rows.isEmpty())
        return std::nullopt;
    // The first row seeds all four extremes, so no artificial start value can end up in the
    // result.
    double lo = RowField(rows[0], kind), hi = lo, faint = rows[0].mag, bright = faint;
    for (const AnalysisRow& row : rows) {
        const double x = RowField(row, kind);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        // Fainter means a larger magnitude, hence the maximum for `faint` and the minimum for
        // `bright`.
        faint = std::max(faint, row.mag);
        bright = std::min(bright, row.mag);
    }
    TextLimits out;
    if (kind == kAxisDate) {
        out.from = JdaytoeDate(lo);
        out.to = JdaytoeDate(hi);
    } else {
        out.from = rounded3(lo);
        out.to = rounded3(hi);
    }
    out.faint = PlainNumber(RoundHalfAway(faint, 1));
    out.bright = PlainNumber(RoundHalfAway(bright, 1));
    return out;
}

std::optional<Limits> NumRanges(
    int kind, const AnalysisRows& included, const AnalysisRows& excluded, bool compare)
{
    const bool both = compare && !excluded.isEmpty();
    // With comparison on, excluded rows alone are enough for a range.
    if (included.isEmpty() && !both)
        return std::nullopt;
    bool first = true;
    Limits out;
    auto cover = [&](const AnalysisRows& rows) {
        for (const AnalysisRow& row : rows) {
            const double x = RowField(row, kind);
            // The flag outlives one call of `cover`, so the second list widens the range of the
            // first instead of starting over.
            if (first) {
                out = { x, x, row.mag, row.mag };
                first = false;
                continue;
            }
            out.from = std::min(out.from, x);
            out.to = std::max(out.to, x);
            out.faint = std::max(out.faint, row.mag);
            out.bright = std::min(out.bright, row.mag);
        }
    };
    cover(included);
    if (both)
        cover(excluded);
    // Extremes are found on Julian Dates and converted afterwards, which takes two conversions
    // instead of one per row.
    if (kind == kAxisDate) {
        out.from = DateKey(out.from);
        out.to = DateKey(out.to);
    }
    return out;
}

LimitsRead StrNumRanges(int kind, const TextLimits& texts)
{
    LimitsRead out;
    auto number = [&](const QString& text, const QString& field, double* value) {
        bool ok = false;
        *value = text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(*value))
            return true;
        out.field = field;
        out.error = QStringLiteral("%1: not a number: \"%2\"").arg(field, text);
        return false;
    };
    auto xValue = [&](const QString& text, const QString& field, double* value) {
        if (kind != kAxisDate)
            return number(text, field, value);
        // timecvt can refuse a text by throwing or by returning an invalid time; both end in the
        // same message.
        try {
            const QDateTime at = timecvt(text.trimmed());
            if (at.isValid()) {
                *value = static_cast<double>(at.toSecsSinceEpoch());
                return true;
            }
        } catch (const InputError&) {
        }
        out.field = field;
        out.error = QStringLiteral("%1: not a date (YYYY/MM/DD): \"%2\"").arg(field, text);
        return false;
    };
    Limits& l = out.limits;
    // Evaluation stops at the first bad field, so the message names that one and later fields are
    // not read.
    if (!xValue(texts.from, QStringLiteral("Axis x ranges: From"), &l.from)
        || !xValue(texts.to, QStringLiteral("Axis x ranges: To"), &l.to)
        || !number(texts.faint, QStringLiteral("Axis y ranges: From"), &l.faint)
        || !number(texts.bright, QStringLiteral("Axis y ranges: To"), &l.bright))
        return out;
    if (l.from > l.to) {
        out.field = QStringLiteral("Axis x ranges: From");
        out.error = QStringLiteral("Axis x ranges: From lies after To");
        return out;
    }
    // A reversed x range is an error, but reversed magnitudes are simply exchanged: 5 and 12
    // become faint 12 and bright 5.
    if (l.faint < l.bright)
        std::swap(l.faint, l.bright);
    return out;
}

std::optional<QPair<double, double>> GetListLim(
    const AnalysisRows& included, const AnalysisRows& excluded, int kind, bool compare)
{
    // A copy, so that appending the excluded rows leaves the caller's list as it is.
    AnalysisRows rows = included;
    if (compare)
        rows += excluded;
    if (rows.isEmpty())
        return std::nullopt;
    double lo = RowField(rows[0], kind), hi = lo;
    for (const AnalysisRow& row : rows) {
        const double x = RowField(row, kind);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    if (kind == kAxisDate)
        return qMakePair(DateKey(lo), DateKey(hi));
    return qMakePair(lo, hi);
}

std::optional<QPair<double, double>> GetDefaultLim(
    int kind, const ReturnList& returns, const PerihelionTable& perihelions)
{
    PerihelionTable used;
    for (const ReturnEntry& r : returns)
        if (r.enabled == 1)
            if (const auto p = FindPeriele(perihelions, r.label))
                used << *p;
    // With no enabled return found in the table, all perihelions count.
    if (used.isEmpty())
        used = perihelions;
    double tMin = 0, tMax = 0, qMin = 0, qMax = 0;
    bool any = false;
    for (const PerihelionEntry& p : used) {
        const auto fields = ParseElementLine(p.elements);
        if (!fields)
            continue;
        // The first readable element line seeds the extremes. Perihelions whose line cannot be
        // read add neither a date nor a distance.
        if (!any) {
            tMin = tMax = p.jd;
            qMin = qMax = fields->q;
            any = true;
        }
        tMin = std::min(tMin, p.jd);
        tMax = std::max(tMax, p.jd);
        qMin = std::min(qMin, fields->q);
        qMax = std::max(qMax, fields->q);
    }
    if (!any)
        return std::nullopt;
    switch (kind) {
    case kAxisDate:
        return qMakePair(DateKey(tMin - 100.0), DateKey(tMax + 100.0));
    case kAxisDays:
        return qMakePair(-100.0, 100.0);
    case kAxisR:
        // Perihelion distances of 1.2 and 1.5 give a range from 1.2 to 2.0.
        return qMakePair(qMin, qMax + 0.5);
    default:
        return qMakePair(std::log10(qMin), std::log10(qMax + 0.5));
    }
}

double perilen(double e, double q)
{
    // Used for parabolic and hyperbolic orbits and for a semi-major axis of 14 AU or more. The
    // formula below also comes to about 19133 days at 14 AU, so the result does not jump there.
    double period = 19133.0;
    if (e < 1.0) {
        const double a = q / (1.0 - e);
        // Kepler's third law, with a in AU and the period in years: q = 1 and e = 0.75 give a = 4,
        // so 8 years or 2922 days, and 1461 are returned.
        if (a < 14.0)
            period = std::pow(a, 1.5) * 365.25;
    }
    return period / 2.0;
}

double DTNorm(double days, double half)
{
    // With a half period of 1461 days, 2000 becomes 1461 and -2000 becomes -1461. `half` must not
    // be negative.
    return std::clamp(days, -half, half);
}

double DaysToR(double r, double q, double e)
{
    // The comet never comes closer than q, so such a distance is taken as perihelion itself.
    // Written as a negation so that a NaN distance ends here too.
    if (!(r > q))
        return 0.0;
    const double days = orbcore::finddt(r, q, e);
    // Without a finite time for this distance, half a period is the farthest the comet can be from
    // perihelion in days.
    if (!std::isfinite(days))
        return perilen(e, q);
    return days;
}

std::optional<PerihelionEntry> FindPeriele(const PerihelionTable& perihelions, const QString& label)
{
    // The first match wins when two perihelions share a year.
    for (const PerihelionEntry& p : perihelions)
        if (p.label == label)
            return p;
    return std::nullopt;
}

std::optional<double> GetPlineX(const PerihelionEntry& perihelion, int kind)
{
    const auto fields = ParseElementLine(perihelion.elements);
    if (!fields)
        return std::nullopt;
    switch (kind) {
    case kAxisDate:
        return DateKey(orbcore::jday(fields->year, fields->month, fields->day, 0));
    case kAxisDays:
        return 0.0;
    case kAxisR:
        return fields->q;
    default:
        return std::log10(fields->q);
    }
}

std::optional<RangeConversionResult> RangeConversion(const ReturnList& returns,
    const PerihelionTable& perihelions, const AnalysisRows& included, const AnalysisRows& excluded,
    const XRange& range, int newKind, bool compare, RangeRead* read)
{
    std::optional<PerihelionEntry> peri;
    int enabledCount = 0;
    for (const ReturnEntry& r : returns) {
        if (r.enabled != 1)
            continue;
        ++enabledCount;
        // The first enabled return that has a perihelion becomes the reference orbit; the others
        // are only counted, for the decision at the end.
        if (!peri)
            peri = FindPeriele(perihelions, r.label);
    }
    if (!peri)
        return std::nullopt;
    const auto fields = ParseElementLine(peri->elements);
    if (!fields)
        return std::nullopt;
    const RangeRead typed = ReadXRange(range);
    // Set only once a reference orbit is found; on the earlier returns the caller's object is left
    // untouched.
    if (read)
        *read = typed;
    if (!typed.ok())
        return std::nullopt;

    const double t = peri->jd, q = fields->q, e = fields->e;
    const double half = perilen(e, q);
    ephem orbit;
    try {
        orbit.readdb(peri->elements, 0, 0);
    } catch (const InputError&) {
        return std::nullopt;
    }
    auto distanceAt = [&](double jd) {
        // The day fraction carries the time, so the clock time is fixed at 00:00. Each call
        // overwrites the shared orbit, which is why r is returned at once.
        orbit.compute(PreciseDate(jd), QStringLiteral("00:00"), { QStringLiteral("comet") });
        return orbit.r;
    };

    RangeConversionResult out;
    ConversionRecord& a = out.from;
    ConversionRecord& b = out.to;
    const double from = typed.range.from, to = typed.range.to;
    try {
        if (range.kind == kAxisDate || range.kind == kAxisDays) {
            double fromJd, toJd;
            if (range.kind == kAxisDate) {
                a.date = range.from.trimmed();
                b.date = range.to.trimmed();
                // Only the days are held within half a period. The date texts stay as typed, and
                // the distances below are computed for the typed dates.
                a.days = DTNorm(from - t, half);
                b.days = DTNorm(to - t, half);
                fromJd = from;
                toJd = to;
            } else {
                a.days = DTNorm(from, half);
                b.days = DTNorm(to, half);
                a.date = JdaytoeDate(t + a.days);
                b.date = JdaytoeDate(t + b.days);
                fromJd = t + a.days;
                toJd = t + b.days;
            }
            const double r1 = distanceAt(fromJd), r2 = distanceAt(toJd);
            const bool spans
                = range.kind == kAxisDate ? (from - t < 0 && to - t > 0) : (from < 0 && to > 0);
            // When perihelion lies inside the range, the smallest distance is at neither end. From
            // -50 to 30 days with r of 1.4 and 1.1 at the ends and q = 0.9, the range is 0.9 to
            // 1.4.
            a.r = spans ? q : std::min(r1, r2);
            b.r = std::max(r1, r2);
        } else {
            a.r = range.kind == kAxisR ? from : std::pow(10.0, from);
            b.r = range.kind == kAxisR ? to : std::pow(10.0, to);
            // A distance is reached once before and once after perihelion, so the upper limit
            // alone sets a span symmetric about it; the lower limit has no influence on days or
            // dates.
            const double d = DaysToR(b.r, q, e);
            a.days = -d;
            b.days = d;
            a.date = JdaytoeDate(t - d);
            b.date = JdaytoeDate(t + d);
        }
    } catch (const InputError&) {
        return std::nullopt;
    }
    a.logr = std::log10(a.r);
    b.logr = std::log10(b.r);

    auto text = [&](const ConversionRecord& c) {
        switch (newKind) {
        case kAxisDate:
            return c.date;
        case kAxisDays:
            return rounded3(c.days);
        case kAxisR:
            return rounded3(c.r);
        default:
            return rounded3(c.logr);
        }
    };
    out.fromText = text(a);
    out.toText = text(b);
    // One orbit cannot stand for several returns, so the observed range of the rows replaces the
    // converted one. Without rows the converted texts remain.
    if (enabledCount > 1) {
        AnalysisRows rows = included;
        if (compare)
            rows += excluded;
        if (const auto observed = getranges(rows, newKind)) {
            out.fromText = observed->from;
            out.toText = observed->to;
        }
    }
    return out;
}
