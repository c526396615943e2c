/*
 * Scores candidate comparison stars against one constant table of thresholds and points, then
 * marks the best ones as suggestions. ScoreVisualStar and ScoreCcdStar judge a star by itself and
 * record their verdicts through add. SuggestVisual and SuggestCcd score a whole list, rank the
 * stars without a veto with byScore, and then apply the rule that depends on the other choices:
 * bracketing or spread. Results stay in input order, so a score's index leads back to its star.
 * ExpectedCometMag can supply the magnitude the visual rules need; an unknown one has to reach
 * them as a non-finite number.
 */
#include "observation/compstarrules.h"

#include "catalogue/comet.h"
#include "ephemeris/datetext.h"
#include "ephemeris/ephem.h"
#include "ephemeris/inputerror.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Catalogue values have two or three decimals: a value on a threshold
// counts as on it, whatever the binary rounding of their difference.
constexpr double kOnLimit = 1e-9;

// The table. Thresholds in the units `threshold` names; the reasons are the
// handbook rules of the file comment, said for the user.
const QList<SuggestRuleInfo> kRules = {
    { SuggestRule::Magnitude, SuggestKind::Visual, "Magnitude", 1.5, 0.0, 3.0, true,
        "|m - m(comet)| <= 1.5 mag; 3 points at 0, none at 1.5",
        "Comparison stars within about a magnitude of the comet: the eye judges small brightness "
        "steps well and large ones badly (ICQ guidance)." },
    { SuggestRule::Bracket, SuggestKind::Visual, "Bracket", 0.0, 0.0, 0.0, false,
        "at least one suggested star brighter and one fainter than the comet",
        "Bracketing stars let the comet's magnitude be interpolated, not extrapolated (ICQ "
        "guidance, comet section handbooks)." },
    { SuggestRule::Colour, SuggestKind::Visual, "Colour", 0.0, 1.0, 1.0, false,
        "0.0 <= B-V <= +1.0: 1 point; no colour in the catalogue: none",
        "Stars of about the comet's colour: the eye's colour response (Purkinje effect) shifts "
        "estimates against stars of other colours (ICQ guidance)." },
    { SuggestRule::RedStar, SuggestKind::Visual, "Red star", 1.1, 0.0, 0.0, true,
        "B-V > +1.1: a red star, never suggested",
        "Red stars (late K and M) are the classic source of wrong comet estimates and are to be "
        "avoided (ICQ guidance, comet section handbooks)." },
    { SuggestRule::Distance, SuggestKind::Visual, "Distance", 0.0, 0.0, 1.5, false,
        "1.5 points at the comet, none at the chart's corner",
        "Stars near the comet are seen through the same part of the sky and the optics, and "
        "are easy to compare in turn." },
    { SuggestRule::Altitude, SuggestKind::Visual, "Altitude", 3.0, 0.0, 1.0, false,
        "with extinction: |alt - alt(comet)| <= 3 deg 1 point, more -1",
        "Stars at the comet's altitude suffer the same atmospheric extinction (ICQ guidance on "
        "extinction corrections)." },
    { SuggestRule::Catalogue, SuggestKind::Visual, "Catalogue", 0.0, 0.0, 1.0, false,
        "visual-band magnitudes (Tycho-2 V from BT and VT, APASS V): 1 point",
        "Visual estimates need visual-band (V) comparison magnitudes; photographic and red-band "
        "catalogues give wrong results (ICQ list of comparison-star sources)." },
    { SuggestRule::Saturation, SuggestKind::Ccd, "Saturation", 0.8, 0.0, 0.0, true,
        "peak < 0.8 x saturation level, else never suggested",
        "A star near saturation is no longer measured linearly (AAVSO CCD Observing Manual)." },
    { SuggestRule::Crowding, SuggestKind::Ccd, "Neighbours", 0.0, 0.0, 2.0, true,
        "another star in the aperture: never suggested; in the sky ring: -2",
        "A neighbour in the aperture adds its light; one in the sky ring raises the sky and "
        "makes the star too faint." },
    { SuggestRule::SignalToNoise, SuggestKind::Ccd, "S/N", 50.0, 20.0, 2.0, true,
        "S/N >= 50: 2 points; 20..50: 1 point; below 20 never suggested",
        "S/N 50 measures a star to 0.02 mag, S/N 20 only to 0.05 mag (AAVSO CCD Observing "
        "Manual)." },
    { SuggestRule::SolarColour, SuggestKind::Ccd, "Solar colour", 0.65, 0.3, 1.0, false,
        "|B-V - 0.65| <= 0.3: 1 point, more: -1, no colour: none",
        "Stars of the Sun's colour (B-V 0.65) match the comet's reflected sunlight, so colour "
        "terms of the filter and the camera cancel (comet CCD guides)." },
    { SuggestRule::Spread, SuggestKind::Ccd, "Spread", 1.0 / 3.0, 0.0, 1.0, false,
        "up to 1 point when the nearest chosen star is a third of the diagonal away",
        "Stars spread over the field average out flat-field and vignetting errors." },
};

QString signedPoints(double points)
{
    if (points > 0.0)
        return QStringLiteral("+%1").arg(points, 0, 'f', 1);
    if (points < 0.0)
        return QStringLiteral("%1").arg(points, 0, 'f', 1);
    return QStringLiteral("0");
}

// A veto sticks once set. The vetoed star keeps its points and reasons, so its summary can still
// tell why it was ruled out; byScore is what keeps it from being chosen.
void add(SuggestScore& s, SuggestRule rule, double points, bool veto, const QString& text)
{
    s.reasons << SuggestReason { rule, points, veto, text };
    s.score += points;
    s.vetoed = s.vetoed || veto;
}

QString num(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

// The order of the allowed stars by score (ties: the earlier star).
QList<int> byScore(const QList<SuggestScore>& scores)
{
    QList<int> order;
    for (int i = 0; i < scores.size(); ++i)
        if (!scores[i].vetoed)
            order << i;
    // The sort has to be stable: indices enter in input order, so equal scores leave the earlier
    // star in front.
    std::stable_sort(order.begin(), order.end(),
        [&](int a, int b) { return scores[a].score > scores[b].score; });
    return order;
}

} // namespace

// The list is filled during static initialization, so another file's static initializer must not
// call this: the order between files is not fixed.
const QList<SuggestRuleInfo>& SuggestRules()
{
    return kRules;
}

const SuggestRuleInfo& RuleOf(SuggestRule rule)
{
    // The enum value is the row number, so the rows of kRules must stand in exactly the order of
    // SuggestRule. A rule added or moved in one place only would silently give other rules the
    // wrong thresholds.
    return kRules[int(rule)];
}

QString SuggestRulesText(SuggestKind kind)
{
    QStringList lines;
    for (const SuggestRuleInfo& r : kRules)
        if (r.kind == kind)
            lines << QStringLiteral("%1: %2 - %3")
                         .arg(QLatin1String(r.name), QLatin1String(r.threshold),
                             QLatin1String(r.reason));
    return lines.join(QLatin1Char('\n'));
}

QString SuggestScore::summary() const
{
    // A veto prints "never: " in place of its points, so a red star reads "never: red star, B-V
    // 1.35 > 1.1" while a gain reads "+1.0 B-V 0.60 in 0.0..1.0".
    QStringList parts;
    for (const SuggestReason& r : reasons)
        parts << (r.veto ? QStringLiteral("never: ") : signedPoints(r.points) + QLatin1Char(' '))
                + r.text;
    return QStringLiteral("score %1: %2").arg(num(score, 1), parts.join(QStringLiteral("; ")));
}

QList<int> SuggestedByRank(const QList<SuggestScore>& scores)
{
    QList<int> out;
    for (const SuggestScore& s : scores)
        if (s.suggested)
            out << s.index;
    // The comparison looks ranks up by star index, which is why `scores` must not be reordered
    // beforehand. Ranks within one result are distinct, so a plain sort is enough.
    std::sort(
        out.begin(), out.end(), [&](int a, int b) { return scores[a].rank < scores[b].rank; });
    return out;
}

SuggestScore ScoreVisualStar(const VisualStarFacts& star, const VisualContext& c)
{
    SuggestScore s;
    // Magnitude.
    {
        const SuggestRuleInfo& r = RuleOf(SuggestRule::Magnitude);
        if (std::isfinite(c.cometMag)) {
            const double dm = star.mag - c.cometMag;
            const double adm = std::fabs(dm);
            const QString side = dm < 0 ? QStringLiteral("brighter") : QStringLiteral("fainter");
            // Points fall linearly with the difference: a star 0.5 mag off gets 3 x (1 - 0.5 /
            // 1.5) = 2.0. A NaN star magnitude fails this comparison and so ends in the veto
            // branch.
            if (adm <= r.limit + kOnLimit)
                add(s, r.rule, r.points * (1.0 - adm / r.limit), false,
                    QStringLiteral("%1 mag %2 than the comet (within %3)")
                        .arg(num(adm, 1), side, num(r.limit, 1)));
            else
                add(s, r.rule, 0.0, true,
                    QStringLiteral("%1 mag %2 than the comet (more than %3)")
                        .arg(num(adm, 1), side, num(r.limit, 1)));
        } else {
            add(s, r.rule, 0.0, false, QStringLiteral("comet magnitude unknown"));
        }
    }
    // Colour and red stars.
    {
        const SuggestRuleInfo& colour = RuleOf(SuggestRule::Colour);
        const SuggestRuleInfo& red = RuleOf(SuggestRule::RedStar);
        // The two colour rules share one chain and leave a single reason. Between their limits
        // lies a neutral gap: B-V 1.05 is too red for the point but not red enough for the veto,
        // so it scores 0 and the star stays allowed.
        if (!star.bv) {
            add(s, colour.rule, 0.0, false, QStringLiteral("no B-V in the catalogue"));
        } else if (*star.bv > red.limit + kOnLimit) {
            add(s, red.rule, 0.0, true,
                QStringLiteral("red star, B-V %1 > %2").arg(num(*star.bv, 2), num(red.limit, 1)));
        } else if (*star.bv >= colour.limit - kOnLimit && *star.bv <= colour.limit2 + kOnLimit) {
            add(s, colour.rule, colour.points, false,
                QStringLiteral("B-V %1 in %2..%3")
                    .arg(num(*star.bv, 2), num(colour.limit, 1), num(colour.limit2, 1)));
        } else {
            add(s, colour.rule, 0.0, false,
                QStringLiteral("B-V %1 outside %2..%3")
                    .arg(num(*star.bv, 2), num(colour.limit, 1), num(colour.limit2, 1)));
        }
    }
    // Distance.
    {
        const SuggestRuleInfo& r = RuleOf(SuggestRule::Distance);
        // A zero or negative chart size would spoil the division, so 1 degree stands in for it.
        const double reach = c.maxDistance > 0 ? c.maxDistance : 1.0;
        // With a reach of 1 degree, a star 0.25 degrees away gets 1.5 x 0.75 = 1.125 points. The
        // clamp keeps a star beyond the reach at 0 instead of letting it lose points.
        const double points = r.points * std::clamp(1.0 - star.distance / reach, 0.0, 1.0);
        add(s, r.rule, points, false,
            QStringLiteral("%1' from the comet").arg(num(star.distance * 60.0, 0)));
    }
    // Altitude, only where extinction is corrected.
    if (c.extinction) {
        const SuggestRuleInfo& r = RuleOf(SuggestRule::Altitude);
        if (!star.altitude) {
            add(s, r.rule, 0.0, false, QStringLiteral("altitude unknown"));
        } else {
            // A mismatch costs a point instead of just earning none, so stars 2 and 5 degrees off
            // the comet's altitude end 2 points apart. An unknown altitude sits between them at 0.
            const double d = std::fabs(*star.altitude - c.cometAlt);
            if (d <= r.limit + kOnLimit)
                add(s, r.rule, r.points, false,
                    QStringLiteral("altitude within %1 deg of the comet's").arg(num(d, 1)));
            else
                add(s, r.rule, -r.points, false,
                    QStringLiteral("altitude %1 deg from the comet's").arg(num(d, 1)));
        }
    }
    // Catalogue.
    {
        const SuggestRuleInfo& r = RuleOf(SuggestRule::Catalogue);
        if (star.visualBand)
            add(s, r.rule, r.points, false, star.catalogue + QStringLiteral(" V magnitude"));
        else
            add(s, r.rule, 0.0, false,
                star.catalogue + QStringLiteral(" magnitude not in the visual band"));
    }
    return s;
}

QList<SuggestScore> SuggestVisual(
    const QList<VisualStarFacts>& stars, const VisualContext& context, int count)
{
    QList<SuggestScore> scores;
    for (int i = 0; i < stars.size(); ++i) {
        scores << ScoreVisualStar(stars[i], context);
        // ScoreVisualStar sees one star and cannot know its place, so the index is filled in here.
        scores.back().index = i;
    }
    const QList<int> order = byScore(scores);
    // A negative count is raised to 0 because mid() takes a negative length as "all the rest".
    // Fewer allowed stars than `count` simply gives a shorter choice.
    QList<int> chosen = order.mid(0, std::max(count, 0));
    const bool known = std::isfinite(context.cometMag);
    // A star exactly as bright as the comet counts as the fainter side.
    auto brighter = [&](int i) { return stars[i].mag < context.cometMag; };
    QList<int> swapped;
    // With a single suggestion a swap would only trade one side for the other, so bracketing needs
    // two. That minimum also means at most one swap happens: after it, a star of the first side is
    // still in the choice.
    if (known && chosen.size() >= 2) {
        for (const bool wantBrighter : { true, false }) {
            const bool have = std::any_of(
                chosen.cbegin(), chosen.cend(), [&](int i) { return brighter(i) == wantBrighter; });
            if (have)
                continue;
            // The best allowed star of the missing side, outside the choice.
            const auto best = std::find_if(order.cbegin(), order.cend(),
                [&](int i) { return brighter(i) == wantBrighter && !chosen.contains(i); });
            if (best == order.cend())
                continue;
            // Example with a comet of 9.0, a count of 3 and stars that differ only in magnitude:
            // 9.1, 9.2 and 9.4 score highest, all fainter. An allowed star of 8.0 then replaces
            // 9.4, although its Magnitude points are 1.0 against 2.2.
            chosen.back() = *best; // the lowest-ranked, all on the other side
            swapped << *best;
            std::stable_sort(chosen.begin(), chosen.end(),
                [&](int a, int b) { return scores[a].score > scores[b].score; });
        }
    }
    // Ranks are given only after the swap, so they run from 1 without gaps and a replaced star
    // keeps rank 0.
    for (int r = 0; r < chosen.size(); ++r) {
        SuggestScore& s = scores[chosen[r]];
        s.suggested = true;
        s.rank = r + 1;
        if (!known)
            continue;
        QString text = brighter(chosen[r]) ? QStringLiteral("brighter side of the bracket")
                                           : QStringLiteral("fainter side of the bracket");
        if (swapped.contains(chosen[r]))
            text += QStringLiteral(" (taken in to bracket the comet)");
        // The Bracket reason is informative only: it carries no points, so the scores that set the
        // ranks stay as they were.
        s.reasons << SuggestReason { SuggestRule::Bracket, 0.0, false, text };
    }
    return scores;
}

double TychoV(double vt, double bt)
{
    // For example, VT 9.0 and BT 10.0 give V = 9.0 - 0.090 x 1.0 = 8.91.
    return vt - 0.090 * (bt - vt);
}

QString MagLabel(double mag)
{
    // lround has no defined result for NaN or infinity, so such a magnitude gets an empty label.
    if (!std::isfinite(mag))
        return QString();
    return QString::number(std::lround(mag * 10.0));
}

SuggestScore ScoreCcdStar(const CcdStarFacts& star)
{
    SuggestScore s;
    // Without a measurement the peak, neighbour and S/N fields carry no meaning, so the veto is
    // recorded under SignalToNoise and the other rules are skipped.
    if (!star.measurable) {
        add(s, SuggestRule::SignalToNoise, 0.0, true,
            star.unmeasurable.isEmpty() ? QStringLiteral("cannot be measured") : star.unmeasurable);
        return s;
    }
    {
        const SuggestRuleInfo& r = RuleOf(SuggestRule::Saturation);
        // A missing saturation level becomes an infinite fraction, so the star is vetoed:
        // linearity that cannot be checked does not pass.
        const double fraction = star.saturation > 0 ? star.peak / star.saturation
                                                    : std::numeric_limits<double>::infinity();
        // This limit is strict and has no rounding allowance: a peak of 40000 at a level of 50000
        // is exactly 0.8 and already vetoed.
        if (fraction < r.limit)
            add(s, r.rule, 0.0, false,
                QStringLiteral("peak %1 % of the saturation level").arg(num(fraction * 100, 0)));
        else
            add(s, r.rule, 0.0, true,
                QStringLiteral("peak %1 % of the saturation level (limit %2 %)")
                    .arg(num(fraction * 100, 0), num(r.limit * 100, 0)));
    }
    {
        const SuggestRuleInfo& r = RuleOf(SuggestRule::Crowding);
        // The aperture is tested first because its veto outweighs the ring's deduction; a star
        // with neighbours in both gets only the aperture reason.
        if (star.neighboursInAperture > 0)
            add(s, r.rule, 0.0, true,
                QStringLiteral("%1 other star(s) in the aperture").arg(star.neighboursInAperture));
        else if (star.neighboursInRing > 0)
            add(s, r.rule, -r.points, false,
                QStringLiteral("%1 other star(s) in the sky ring").arg(star.neighboursInRing));
        else
            add(s, r.rule, 0.0, false, QStringLiteral("no other star in aperture or sky ring"));
    }
    {
        const SuggestRuleInfo& r = RuleOf(SuggestRule::SignalToNoise);
        const QString snr = num(star.snr, 0);
        // S/N 60 gives 2 points, 35 gives half of that, and 15 is vetoed. A NaN ratio fails both
        // comparisons and is vetoed as well.
        if (star.snr >= r.limit)
            add(s, r.rule, r.points, false, QStringLiteral("S/N %1").arg(snr));
        else if (star.snr >= r.limit2)
            add(s, r.rule, r.points / 2.0, false,
                QStringLiteral("S/N %1 (below %2)").arg(snr, num(r.limit, 0)));
        else
            add(s, r.rule, 0.0, true,
                QStringLiteral("S/N %1 (below %2)").arg(snr, num(r.limit2, 0)));
    }
    {
        const SuggestRuleInfo& r = RuleOf(SuggestRule::SolarColour);
        // Accepted colours run from B-V 0.35 to 0.95. A star without a colour scores 0 and so
        // ranks ahead of an otherwise equal one known to be off, which loses a point; no colour is
        // vetoed here.
        if (!star.bv)
            add(s, r.rule, 0.0, false, QStringLiteral("no B-V in the catalogue"));
        else if (std::fabs(*star.bv - r.limit) <= r.limit2 + kOnLimit)
            add(s, r.rule, r.points, false,
                QStringLiteral("B-V %1 near the Sun's %2").arg(num(*star.bv, 2), num(r.limit, 2)));
        else
            add(s, r.rule, -r.points, false,
                QStringLiteral("B-V %1 far from the Sun's %2")
                    .arg(num(*star.bv, 2), num(r.limit, 2)));
    }
    return s;
}

QList<SuggestScore> SuggestCcd(const QList<CcdStarFacts>& stars, double diagonal, int count)
{
    QList<SuggestScore> scores;
    for (int i = 0; i < stars.size(); ++i) {
        scores << ScoreCcdStar(stars[i]);
        scores.back().index = i;
    }
    const SuggestRuleInfo& spread = RuleOf(SuggestRule::Spread);
    // The floor of 1 pixel keeps the division below valid when the diagonal is zero or tiny.
    const double reach = std::max(diagonal * spread.limit, 1.0);
    QList<int> open = byScore(scores);
    QList<int> chosen;
    // A greedy choice: the Spread points of the open stars change with every star taken, so they
    // are worked out afresh in each round. The loop ends early when the allowed stars run out, and
    // a zero or negative count chooses nothing.
    while (int(chosen.size()) < count && !open.isEmpty()) {
        int best = -1;
        double bestValue = 0.0, bestPoints = 0.0, bestDistance = 0.0;
        for (int i : std::as_const(open)) {
            double nearest = std::numeric_limits<double>::infinity();
            for (int j : std::as_const(chosen))
                nearest = std::min(
                    nearest, std::hypot(stars[i].x - stars[j].x, stars[i].y - stars[j].y));
            // The first round gives every star the full point, so the base score alone decides it.
            // Later, with a diagonal of 3000 px the reach is 1000 px, and a star 400 px from its
            // nearest chosen neighbour gets 0.4 points.
            const double points
                = chosen.isEmpty() ? spread.points : spread.points * std::min(1.0, nearest / reach);
            const double value = scores[i].score + points;
            // The strict comparison keeps the first star met on a tie, and `open` is in descending
            // base score, then input order.
            if (best < 0 || value > bestValue) {
                best = i;
                bestValue = value;
                bestPoints = points;
                bestDistance = nearest;
            }
        }
        SuggestScore& s = scores[best];
        // The reason must be built before `chosen` grows, or the first star would no longer be
        // recognised as the first choice.
        s.reasons << SuggestReason { SuggestRule::Spread, bestPoints, false,
            chosen.isEmpty()
                ? QStringLiteral("first choice")
                : QStringLiteral("%1 px from the nearest chosen star").arg(num(bestDistance, 0)) };
        // Spread points enter the stored score only once a star is taken. Open stars keep their
        // base score, so nothing is counted twice in later rounds.
        s.score += bestPoints;
        s.suggested = true;
        chosen << best;
        s.rank = int(chosen.size());
        open.removeOne(best);
    }
    return scores;
}

std::optional<double> ExpectedCometMag(
    const QString& destig, const QString& date, const QString& time)
{
    try {
        // The joined text is checked before any comet data is loaded, so a bad date or time ends
        // here.
        const QDateTime at = timecvt2(date + QLatin1Char(' ') + time);
        if (!at.isValid())
            return std::nullopt;
        comet entry;
        entry.LoadComet(destig);
        const FoundElements found = entry.FindElements(at);
        if (found.elements.isEmpty())
            return std::nullopt;
        ephem body;
        body.readdb(found.elements);
        body.compute(date, time, { QStringLiteral("comet") });
        // The negated comparisons also refuse NaN, which `dist <= 0` would let through. The
        // magnitude is returned only when both distances are positive, as the logarithms in its
        // formula require.
        if (!std::isfinite(body.mag) || !(body.dist > 0) || !(body.r > 0))
            return std::nullopt;
        return body.mag;
    } catch (const InputError&) {
        // An InputError from any step above becomes "no magnitude"; other exceptions still reach
        // the caller.
        return std::nullopt;
    }
}

QString ExpectedMagText(std::optional<double> mag)
{
    return QStringLiteral("Expected comet mag.: ")
        + (mag ? QString::number(*mag, 'f', 1) : QStringLiteral("n/a"));
}
