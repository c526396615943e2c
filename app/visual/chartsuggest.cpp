/*
 * Scores the stars of a finder chart as comparison stars. SuggestChartStars builds one facts entry
 * per star through ChartStarFacts, sets the limits in a VisualContext and hands both to
 * SuggestVisual; suggested and redInRange then read the stored scores. Distances and their limit
 * use the same chart scale, so both are in degrees.
 */
#include "visual/chartsuggest.h"

#include "visual/chartpicks.h"

#include <cmath>
#include <limits>

VisualStarFacts ChartStarFacts(const ChartStar& star, const QString& catalogue,
    const FitsHeader& header, const ChartSuggestInput& in, bool withAltitude)
{
    VisualStarFacts f;
    f.bv = star.bv;
    if (catalogue == QLatin1String("TYC-2")) {
        f.catalogue = QStringLiteral("Tycho-2");
        // The star holds VT and B-V, so BT is rebuilt by undoing the 0.85 factor: VT 10.0 with B-V
        // 0.85 gives BT 11.0.
        f.mag = TychoV(star.mag, star.mag + star.bv / 0.85);
    } else {
        f.catalogue = QStringLiteral("APASS");
        f.mag = star.mag;
    }
    f.visualBand = true; // both chart catalogues give visual-band magnitudes
    // Without a CDELT1 value the scale is 0, and so is the distance.
    const double scale = std::fabs(header.number(QStringLiteral("CDELT1")).value_or(0.0));
    f.distance = std::hypot(star.x - in.comet.x, star.y - in.comet.y) * scale;
    if (withAltitude)
        if (const auto alt
            = PickAltitude(header, star.x, star.y, in.date, in.time, in.longitude, in.latitude))
            f.altitude = *alt;
    return f;
}

QList<int> ChartSuggestions::suggested() const
{
    return SuggestedByRank(scores);
}

QList<int> ChartSuggestions::redInRange() const
{
    QList<int> out;
    for (const SuggestScore& s : scores) {
        bool red = false, otherVeto = false;
        for (const SuggestReason& r : s.reasons) {
            if (r.rule == SuggestRule::RedStar)
                red = true;
            else if (r.veto)
                otherVeto = true;
        }
        // Reasons without a veto do not keep a red star out; one veto from another rule does.
        if (red && !otherVeto)
            out << s.index;
    }
    return out;
}

ChartSuggestions SuggestChartStars(const QList<ChartStar>& stars, const QString& catalogue,
    const FitsHeader& header, const ChartSuggestInput& in)
{
    ChartSuggestions out;
    for (const ChartStar& s : stars)
        out.facts << ChartStarFacts(s, catalogue, header, in, in.extinction);
    VisualContext c;
    c.cometMag = in.cometMag;
    const double scale = std::fabs(header.number(QStringLiteral("CDELT1")).value_or(0.0));
    // Half the chart diagonal, 1280 pixels, is how far a corner lies from the chart centre. At
    // 0.001 degrees a pixel this is 1.28 degrees.
    c.maxDistance = std::hypot(kChartWidth / 2.0, kChartHeight / 2.0) * scale;
    c.extinction = in.extinction;
    c.cometAlt = in.cometAlt;
    out.scores = SuggestVisual(out.facts, c, in.count);
    return out;
}
