/*
 * Produces the numbers behind a light-curve plot: daily model curves, observed point series and a
 * survival limit. PlotLines looks up the orbit of each enabled return, cuts each formula to the
 * days that GetRange and the orbit allow, and steps an ephemeris through them. PlotLists sorts
 * rows into coloured groups by return, perihelion side or inclusion. Both must be called with the
 * same axis kind and asymmetry choice, or points and curves will not match in x and colour.
 */
#include "analysis/modelcurves.h"

#include "catalogue/elementline.h"
#include "ephemeris/datetext.h"
#include "ephemeris/ephem.h"
#include "ephemeris/inputerror.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kUnixEpochJd = 2440587.5; // 1970-01-01 00:00 UTC
}

QPair<double, double> GetRange(const NumRange& range, double t, double q, double e)
{
    switch (range.kind) {
    case kAxisDate:
        return { range.from - t, range.to - t };
    case kAxisDays:
        return { range.from, range.to };
    case kAxisR: {
        const double d = DaysToR(range.to, q, e);
        return { -d, d };
    }
    default: {
        const double d = DaysToR(std::pow(10.0, range.to), q, e);
        return { -d, d };
    }
    }
}

QList<ModelCurve> PlotLines(const FormulaList& formulas, const PerihelionTable& perihelions,
    const ReturnList& returns, bool asymmetry, const NumRange& range, int magKind)
{
    FormulaList list;
    for (const Formula& f : formulas) {
        // Only a formula with days on both sides is split. The halves keep H0 and n and share day
        // 0, so -50 to 80 becomes -50 to 0 and 0 to 80.
        if (asymmetry && f.from < 0 && f.to > 0) {
            Formula before = f, after = f;
            before.to = 0;
            after.from = 0;
            list << before << after;
        } else {
            list << f;
        }
    }
    // Magnitude kind 1 draws the curve without the distance term; any other kind adds 5
    // log10(dist) back.
    const double d = magKind == 1 ? 0.0 : 1.0;
    const QStringList options = { QStringLiteral("comet") };
    QList<ModelCurve> out;
    for (const ReturnEntry& ret : returns) {
        if (ret.enabled != 1)
            continue;
        const auto peri = FindPeriele(perihelions, ret.label);
        if (!peri)
            continue;
        const auto fields = ParseElementLine(peri->elements);
        ephem orbit;
        // A return whose elements cannot be read is left out, and the remaining returns are still
        // drawn.
        try {
            orbit.readdb(peri->elements, 0, 0);
        } catch (const InputError&) {
            continue;
        }
        if (!fields)
            continue;
        const double t = peri->jd;
        const double half = perilen(fields->e, fields->q);
        const auto [lo, hi] = GetRange(range, t, fields->q, fields->e);
        for (const Formula& f : list) {
            // The narrowest of formula, orbit and axis limits wins. This also tames the -9999 and
            // 9999 of open formulas: with half = 900 and an axis of -10 to 20, the span is -10 to
            // 20.
            const double from = std::max(std::max(f.from, -half), lo);
            const double to = std::min(std::min(f.to, half), hi);
            // Written as a negation so that a NaN limit is skipped together with an empty or
            // reversed span.
            if (!(to - from > 0))
                continue;
            // The start as the analyzer writes dates (to 0.01 day, whole
            // minutes); then one point per day.
            double start;
            try {
                const QDateTime at = timecvt(JdaytoeDate(t + from));
                start = kUnixEpochJd + static_cast<double>(at.toSecsSinceEpoch()) / 86400.0;
            } catch (const InputError&) {
                continue;
            }
            ModelCurve curve;
            curve.style = f.style;
            // After the split a formula's from-day is enough to tell its side: below 0 is before
            // perihelion, 0 or more is after.
            curve.color = asymmetry ? (f.from < 0 ? QStringLiteral("black") : QStringLiteral("red"))
                                    : ret.color;
            // A span of 20.7 days gives 21 points, at day 0 to day 20 from the start, so the curve
            // can end up to a day short of its limit.
            const int points = static_cast<int>(std::floor(to - from)) + 1;
            curve.x.reserve(points);
            curve.y.reserve(points);
            for (int i = 0; i < points; ++i) {
                const double jd = start + i;
                // A day that cannot be computed drops only its own point; x and y are appended
                // together below and stay the same length.
                try {
                    orbit.compute(PreciseDate(jd), QStringLiteral("00:00"), options);
                } catch (const InputError&) {
                    continue;
                }
                // Both distances go into log10, which needs values above 0.
                if (!(orbit.r > 0) || !(orbit.dist > 0))
                    continue;
                double x;
                switch (range.kind) {
                case kAxisDate:
                    x = DateKey(jd);
                    break;
                case kAxisDays:
                    x = jd - t;
                    break;
                case kAxisR:
                    x = orbit.r;
                    break;
                default:
                    x = std::log10(orbit.r);
                }
                curve.x << x;
                curve.y << f.h0 + 5.0 * std::log10(orbit.dist) * d
                        + 2.5 * f.n * std::log10(orbit.r);
            }
            if (!curve.x.isEmpty())
                out << curve;
        }
    }
    return out;
}

namespace {

double xOf(const AnalysisRow& row, int kind)
{
    return kind == kAxisDate ? DateKey(row.jd) : RowField(row, kind);
}

} // namespace

QList<PointSeries> PlotLists(const AnalysisRows& included, const AnalysisRows& excluded,
    const KindList& kinds, const ReturnList& returns, bool asymmetry, bool compare, int kind)
{
    QList<PointSeries> out;
    // One series per kind of the rows that pass `keep`.
    auto group = [&](const AnalysisRows& rows, const QString& color, auto keep) {
        for (const KindEntry& k : kinds) {
            PointSeries s;
            s.marker = MarkerLetter(k.marker);
            s.color = color;
            for (const AnalysisRow& row : rows) {
                if (row.kind != k.kind || !keep(row))
                    continue;
                s.x << xOf(row, kind);
                s.y << row.mag;
            }
            if (!s.x.isEmpty())
                out << s;
        }
    };
    auto all = [](const AnalysisRow&) { return true; };
    // Day 0 counts as before perihelion, the same split that Analysis uses for its fits.
    auto pre = [](const AnalysisRow& row) { return row.days <= 0; };
    auto post = [](const AnalysisRow& row) { return row.days > 0; };
    // Without asymmetry and comparison the excluded rows are not drawn, and included rows appear
    // only if their label matches an enabled return.
    if (!asymmetry && !compare) {
        for (const ReturnEntry& ret : returns) {
            if (ret.enabled != 1)
                continue;
            group(
                included, ret.color, [&](const AnalysisRow& row) { return row.ret == ret.label; });
        }
    } else if (!asymmetry) {
        group(included, QStringLiteral("black"), all);
        group(excluded, QStringLiteral("red"), all);
    } else if (!compare) {
        group(included, QStringLiteral("black"), pre);
        group(included, QStringLiteral("red"), post);
    } else {
        group(included, QStringLiteral("black"), pre);
        group(excluded, QStringLiteral("gray"), pre);
        group(included, QStringLiteral("red"), post);
        group(excluded, QStringLiteral("lightsalmon"), post);
    }
    return out;
}

std::optional<double> GetBortleSurvival(
    const PerihelionTable& perihelions, const ReturnList& returns)
{
    if (returns.size() != 1)
        return std::nullopt;
    const auto peri = FindPeriele(perihelions, returns[0].label);
    if (!peri)
        return std::nullopt;
    const auto fields = ParseElementLine(peri->elements);
    if (!fields)
        return std::nullopt;
    const double q = fields->q, e = fields->e;
    // e = 1 is tested first because a = q / (1 - e) would divide by zero. A hyperbolic orbit has e
    // above 1 and thus a negative a. With q = 0.5, e = 0.999 gives a = 500 and the limit 10.0,
    // while e = 0.9 gives a = 5 and no limit.
    bool longPeriod = e == 1.0;
    if (!longPeriod) {
        const double a = q / (1.0 - e);
        longPeriod = a > 100.0 || a < 0.0;
    }
    if (!longPeriod)
        return std::nullopt;
    return 7.0 + 6.0 * q;
}

QString BortleLabel(double limit)
{
    return QStringLiteral("Bortle survival limit: %1 mag").arg(limit, 0, 'f', 2);
}
