/*
 * Turns the typed x range into numbers, then sorts corrected copies of the rows into two lists in
 * one pass. filtered_obs drives the work: ReadXRange must succeed before any row is looked at,
 * RowField picks the value compared with the range, and ObsScatter judges the corrected magnitude
 * last. A row failing the range, sign or return test lands in neither list, while one failing the
 * kind, observer or band test is kept as excluded.
 */
#include "analysis/obsfilter.h"

#include "orbcore/orbcore.h"
#include "records/obsfiles.h"

#include <QSet>

#include <algorithm>

#include <cmath>

// Positions match the AxisKind values 0 to 3, so the order here must follow the enum.
QStringList AxisKindNames()
{
    return { QStringLiteral("Date"), QStringLiteral("Days from T"), QStringLiteral("r"),
        QStringLiteral("Log(r)") };
}

QStringList MagKindNames()
{
    return { QStringLiteral("mag"), QStringLiteral("mag - 5*log(dist)") };
}

double RowField(const AnalysisRow& row, int kind)
{
    switch (kind) {
    case kAxisDate:
        return row.jd;
    case kAxisDays:
        return row.days;
    case kAxisR:
        return row.r;
    default:
        return row.logr;
    }
}

RangeRead ReadXRange(const XRange& range)
{
    RangeRead out;
    out.range.kind = range.kind;
    auto readOne = [&](const QString& text, const QString& field, double* value) {
        if (range.kind == kAxisDate) {
            const std::optional<double> jd = CalendarJday(text.trimmed());
            if (!jd) {
                out.field = field;
                out.error = QStringLiteral("%1: not a date (YYYY/MM/DD): \"%2\"").arg(field, text);
                return false;
            }
            *value = *jd;
            return true;
        }
        bool ok = false;
        *value = text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(*value)) {
            out.field = field;
            out.error = QStringLiteral("%1: not a number: \"%2\"").arg(field, text);
            return false;
        }
        return true;
    };
    // The || stops at the first unreadable end, so From is the one reported when both are bad.
    if (!readOne(range.from, QStringLiteral("Axis x ranges: From"), &out.range.from)
        || !readOne(range.to, QStringLiteral("Axis x ranges: To"), &out.range.to))
        return out;
    if (out.range.from > out.range.to) {
        out.field = QStringLiteral("Axis x ranges: From");
        out.error = QStringLiteral("Axis x ranges: From lies after To");
    }
    return out;
}

bool ObsScatter(double days, double mag, double dist, double logr, const FormulaList& formulas,
    double band, int distanceFlag)
{
    double h0 = 4.0, n = 4.0;
    for (const Formula& f : formulas) {
        if (f.style == u":")
            continue;
        // Both bounds are strict: with formulas from -50 to 0 and from 0 to 50, a row at exactly 0
        // days matches neither and keeps 4.0 and 4.0.
        if (f.from < days && days < f.to) {
            h0 = f.h0;
            n = f.n;
        }
    }
    const double d = distanceFlag == 1 ? 0.0 : 1.0;
    // With H0 10, n 4, dist 1 and logr 0.1 the model is 10 + 0 + 1 = 11, so a band of 0.5 admits
    // magnitudes strictly between 10.5 and 11.5.
    const double model = h0 + 5.0 * std::log10(dist) * d + 2.5 * n * logr;
    return model - band < mag && mag < model + band;
}

FilterResult filtered_obs(const FormulaList& formulas, const AnalysisRows& rows,
    const PerihelionTable& perihelions, const AnalysisSettings& settings, const KindList& kinds,
    const ObserverList& observers, const ReturnList& returns, const XRange& range,
    const Corrections& corrections)
{
    Q_UNUSED(perihelions);
    FilterResult out;
    out.read = ReadXRange(range);
    if (!out.read.ok())
        return out;

    static constexpr double margin[4] = { 1.0, 0.1, 0.01, 0.001 };
    // The clamp keeps the index inside the four margins. On the days axis, -10 to 20 becomes -10.1
    // to 20.1.
    const int kind = std::clamp(range.kind, 0, 3);
    out.range = { kind, out.read.range.from - margin[kind], out.read.range.to + margin[kind] };

    QMap<QString, double> personal;
    if (corrections.personal == 1)
        personal = LoadPersonalCoef();

    // Returns and kinds are a handful: a scan of their short lists is quicker
    // than hashing. Rows of one observer often follow each other: the last
    // answer is kept.
    QStringList enabledReturns, enabledKinds;
    QSet<QString> enabledObservers;
    for (const ReturnEntry& r : returns)
        if (r.enabled == 1)
            enabledReturns << r.label;
    for (const auto& o : observers)
        if (o.second == 1)
            enabledObservers << o.first;
    for (const KindEntry& k : kinds)
        if (k.enabled == 1)
            enabledKinds << k.kind;
    const auto listed = [](const QStringList& list, const QString& text) {
        return std::find(list.cbegin(), list.cend(), text) != list.cend();
    };
    QString lastObserver;
    bool lastObserverEnabled = false;
    const auto observerEnabled = [&](const QString& code) {
        // A null text equals an empty one in Qt, so without the isNull test an empty code on the
        // first row would get the initial false with no lookup.
        if (lastObserver.isNull() || code != lastObserver) {
            lastObserver = code;
            lastObserverEnabled = enabledObservers.contains(code);
        }
        return lastObserverEnabled;
    };

    const double ratio = settings.value(kDustToGas, 1.0);
    const bool excludeUncertain = settings.value(kExcludeUncertain) != 0;
    const bool excludeNegative = settings.value(kExcludeNegative) != 0;
    const bool border = settings.value(kBorderFilter) != 0;
    const double band = settings.value(kBorderBand, 1.0);

    out.included.reserve(rows.size());
    for (const AnalysisRow& source : rows) {
        const double x = RowField(source, kind);
        // Written as a negation so that a NaN x, which fails both comparisons, is dropped too.
        if (!(out.range.from <= x && x <= out.range.to))
            continue;
        if (excludeUncertain && (source.uncsign == u":" || source.negsign == u":"))
            continue;
        if (excludeNegative && (source.uncsign == u"[" || source.negsign == u"["))
            continue;
        if (!listed(enabledReturns, source.ret))
            continue;
        AnalysisRow row = source;
        // Magnitude 9 at dist 2 becomes about 7.5. The same flag goes to ObsScatter below, so that
        // the model leaves out the term removed here.
        if (corrections.distance == 1)
            row.mag -= 5.0 * std::log10(row.dist);
        if (corrections.phase == 1)
            row.mag += orbcore::phasemag(row.phase);
        if (corrections.forward == 1)
            row.mag -= orbcore::fwscmag(row.phase, ratio, 0.9, -0.6, 0.95);
        if (corrections.personal == 1 && row.kind == u"vis") {
            const auto it = personal.constFind(row.observer);
            if (it != personal.constEnd())
                row.mag -= it.value();
        }
        // Must follow the corrections, since the band test reads the corrected magnitude, and
        // precede the move, which empties the row.
        const bool in = listed(enabledKinds, row.kind) && observerEnabled(row.observer)
            && (!border
                || ObsScatter(
                    row.days, row.mag, row.dist, row.logr, formulas, band, corrections.distance));
        (in ? out.included : out.excluded) << std::move(row);
    }
    return out;
}
