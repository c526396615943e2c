/*
 * Fits a brightness law to the observation lines of one comet return and then divides lines by how
 * they lie against such a law. MPCComParam gathers the lines of the return and finds slope and
 * intercept, either for a given slope or by trying whole slopes. FilterMPCObs takes elements,
 * slope and intercept, computes each line's residual and cuts at a percentile of them. Both get
 * distances from placeAt, which drops dates the ephemeris cannot handle.
 */
#include "analysis/mpcselect.h"

#include "analysis/analysisrows.h"
#include "analysis/axisranges.h"
#include "catalogue/comet.h"
#include "common/numtext.h"
#include "ephemeris/ephem.h"
#include "ephemeris/inputerror.h"
#include "records/icqcode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Place {
    double r = 0.0;
    double dist = 0.0;
};

// Overwrites the state of the orbit passed in, which must already have its elements from readdb.
// Distances of 0 or less are refused because the callers take their logarithm.
std::optional<Place> placeAt(ephem& orbit, double jd)
{
    try {
        orbit.compute(PreciseDate(jd), QStringLiteral("00:00"), { QStringLiteral("comet") });
    } catch (const InputError&) {
        return std::nullopt;
    }
    if (!(orbit.r > 0) || !(orbit.dist > 0))
        return std::nullopt;
    return Place { orbit.r, orbit.dist };
}

} // namespace

// The strict comparison keeps the first of equal rounded values: 0.312 and 0.308 both round to
// 0.31, so index 0 wins although the second is smaller. An empty list gives -1.
int SmallestRoundedSpread(const QList<double>& spreads)
{
    int best = -1;
    for (int i = 0; i < spreads.size(); ++i)
        if (best < 0 || RoundHalfAway(spreads[i], 2) < RoundHalfAway(spreads[best], 2))
            best = i;
    return best;
}

std::optional<MpcParams> MPCComParam(const QString& reference, const comet& entry,
    const QStringList& lines, double slope, bool total, bool nuclear)
{
    MpcParams out;
    const QString year = reference.left(4);
    try {
        out.elements = entry.FindElements(reference).elements;
    } catch (const InputError&) {
        return std::nullopt;
    }
    ephem orbit;
    try {
        orbit.readdb(out.elements, 0, 0);
    } catch (const InputError&) {
        return std::nullopt;
    }

    QList<double> logr, reduced; // log10 r and mag - 5 log10 dist
    icqcode record;
    for (const QString& line : lines) {
        if (!record.decode_icq(line))
            continue;
        if (!((record.otype == u"mpct" && total) || (record.otype == u"mpcn" && nuclear)))
            continue;
        const std::optional<double> jd = CalendarJday(record.date);
        if (!jd)
            continue;
        try {
            // Keeps an observation only if the elements found for its own date have a perihelion
            // in the year that starts the reference, so other returns stay out of the fit.
            if (entry.FindElements(record.date).perihelion.left(4) != year)
                continue;
        } catch (const InputError&) {
            continue;
        }
        const auto place = placeAt(orbit, *jd);
        if (!place)
            continue;
        // The three lists grow together, only after every check has passed, so they keep equal
        // lengths.
        out.lines << line;
        logr << std::log10(place->r);
        reduced << record.mag - 5.0 * std::log10(place->dist);
    }
    if (out.lines.isEmpty())
        return std::nullopt;

    const auto count = static_cast<double>(logr.size());
    // For a given n the best intercept is the mean of what is left after removing the r term, and
    // the spread is the standard deviation around it. Rounding can push the variance of nearly
    // equal values just below 0, where sqrt would give NaN, hence the max.
    auto meanAndSpread = [&](double n) {
        double sum = 0.0, squares = 0.0;
        for (qsizetype i = 0; i < logr.size(); ++i) {
            const double v = reduced[i] - 2.5 * n * logr[i];
            sum += v;
            squares += v * v;
        }
        const double mean = sum / count;
        return std::make_pair(mean, std::sqrt(std::max(0.0, squares / count - mean * mean)));
    };
    // A slope of exactly 0 asks for the search over 2 to 8.
    if (slope != 0.0) {
        out.slope = slope;
        out.intercept = meanAndSpread(slope).first;
        return out;
    }
    QList<double> means, spreads;
    for (int n = 2; n <= 8; ++n) {
        const auto [mean, spread] = meanAndSpread(n);
        means << mean;
        spreads << spread;
    }
    const int best = SmallestRoundedSpread(spreads);
    // Index 0 stands for slope 2, so best = 3 means slope 5. The list always has seven entries
    // here, so best is not -1.
    out.slope = 2 + best;
    out.intercept = means[best];
    return out;
}

// Interpolates between neighbours in the sorted copy: for 1, 2, 4, 8 at 50 the rank is 1.5 and the
// result 3. The percentage must lie within 0 to 100, or the index leaves the list.
double Percentile(QList<double> values, double percentage)
{
    if (values.isEmpty())
        return std::numeric_limits<double>::quiet_NaN();
    std::sort(values.begin(), values.end());
    const double rank = (values.size() - 1) * percentage / 100.0;
    const auto lo = static_cast<qsizetype>(std::floor(rank));
    const qsizetype hi = std::min(lo + 1, values.size() - 1);
    return values[lo] + (values[hi] - values[lo]) * (rank - static_cast<double>(lo));
}

std::optional<MpcSelection> FilterMPCObs(const QString& elements, const QStringList& lines,
    double percentage, double intercept, double slope)
{
    ephem orbit;
    try {
        orbit.readdb(elements, 0, 0);
    } catch (const InputError&) {
        return std::nullopt;
    }
    auto model = [&](double jd) -> std::optional<double> {
        const auto place = placeAt(orbit, jd);
        if (!place)
            return std::nullopt;
        return intercept + 5.0 * std::log10(place->dist) + 2.5 * slope * std::log10(place->r);
    };

    struct Line {
        QString text;
        double jd;
        double mag;
        double residual;
    };
    QList<Line> read;
    icqcode record;
    for (const QString& line : lines) {
        if (!record.decode_icq(line))
            continue;
        const std::optional<double> jd = CalendarJday(record.date);
        if (!jd)
            continue;
        const auto m = model(*jd);
        if (!m)
            continue;
        read << Line { line, *jd, record.mag, record.mag - *m };
    }
    if (read.isEmpty())
        return std::nullopt;

    MpcSelection out;
    QList<double> residuals;
    for (const Line& l : read)
        residuals << l.residual;
    out.threshold = Percentile(residuals, percentage);
    double first = read[0].jd, last = read[0].jd;
    for (const Line& l : read) {
        first = std::min(first, l.jd);
        last = std::max(last, l.jd);
        // The comparison is strict, so a residual equal to the threshold is excluded, and equal
        // residuals throughout select nothing. A negative residual means brighter than the model.
        if (l.residual < out.threshold) {
            out.selected << l.text;
            out.selectedDates << DateKey(l.jd);
            out.selectedMags << l.mag;
        } else {
            out.excludedDates << DateKey(l.jd);
            out.excludedMags << l.mag;
        }
    }
    // Daily steps from the first observation: 3.7 days between first and last give 4 points.
    const int days = static_cast<int>(std::floor(last - first)) + 1;
    for (int i = 0; i < days; ++i) {
        if (const auto m = model(first + i)) {
            out.modelDates << DateKey(first + i);
            out.modelMags << *m;
        }
    }
    return out;
}
