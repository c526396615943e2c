// The comparison-star rules: one designed star per reason (missing colours
// included) for the visual and the CCD rules, the bracketing of the visual
// suggestions, the spread of the CCD choice, the rule table, the chart
// labels and the comet's expected magnitude.
#include "observation/compstarrules.h"
#include "observation/reduction.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The reason a rule gave, or nullptr.
const SuggestReason* reasonOf(const SuggestScore& s, SuggestRule rule)
{
    // The pointer leads into s.reasons, so it is valid only as long as that score lives unchanged.
    // A rule that did not apply has no entry, which differs from an entry with 0 points.
    for (const SuggestReason& r : s.reasons)
        if (r.rule == rule)
            return &r;
    return nullptr;
}

// A star that every visual rule likes: at the comet's magnitude, of solar
// colour, at the comet, at its altitude, with a V magnitude.
VisualStarFacts goodVisual()
{
    VisualStarFacts f;
    f.mag = 9.0;
    f.bv = 0.6;
    f.visualBand = true;
    f.catalogue = "Tycho-2";
    // In degrees, while the reason text gives arc minutes: 0.5 is reported as 30'.
    f.distance = 0.0;
    f.altitude = 40.0;
    return f;
}

VisualContext context()
{
    VisualContext c;
    c.cometMag = 9.0;
    // The distance at which the distance points reach zero. They fall evenly from 1.5 at the
    // comet: 0.5 gives 1.5 * (1 - 0.5) = 0.75, and 1.2 gives 0, not a negative value.
    c.maxDistance = 1.0;
    // Switches the altitude rule on; without it the rule gives no reason at all.
    c.extinction = true;
    c.cometAlt = 40.0;
    return c;
}

// One row of the visual table: a single change to the good star or its context, and what must
// follow from it. A veto does not clear the score; a star that is too bright only loses its 3
// magnitude points and keeps 4.5.
struct VisualCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(VisualStarFacts&, VisualContext&);
    SuggestRule rule; // the rule the change concerns
    double points; // what that rule gives
    bool vetoed; // whether the star is ruled out
    double score; // the star's whole score
    const char* text; // part of the rule's reason text
};

// The good star scores 3 + 1 + 1.5 + 1 + 1 = 7.5.
const VisualCase kVisual[] = {
    { "all_rules_pass", [](VisualStarFacts&, VisualContext&) {}, SuggestRule::Magnitude, 3.0, false,
        7.5, "0.0 mag fainter than the comet (within 1.5)" },
    { "one_mag_fainter", [](VisualStarFacts& f, VisualContext&) { f.mag = 10.0; },
        SuggestRule::Magnitude, 1.0, false, 5.5, "1.0 mag fainter than the comet" },
    { "too_bright", [](VisualStarFacts& f, VisualContext&) { f.mag = 7.4; }, SuggestRule::Magnitude,
        0.0, true, 4.5, "1.6 mag brighter than the comet (more than 1.5)" },
    { "too_faint", [](VisualStarFacts& f, VisualContext&) { f.mag = 10.6; }, SuggestRule::Magnitude,
        0.0, true, 4.5, "1.6 mag fainter" },
    { "comet_magnitude_unknown",
        [](VisualStarFacts&, VisualContext& c) { c.cometMag = std::nan(""); },
        SuggestRule::Magnitude, 0.0, false, 4.5, "comet magnitude unknown" },
    { "red_star", [](VisualStarFacts& f, VisualContext&) { f.bv = 1.45; }, SuggestRule::RedStar,
        0.0, true, 6.5, "red star, B-V 1.45 > 1.1" },
    { "reddish_not_red", [](VisualStarFacts& f, VisualContext&) { f.bv = 1.05; },
        SuggestRule::Colour, 0.0, false, 6.5, "B-V 1.05 outside 0.0..1.0" },
    { "blue_star", [](VisualStarFacts& f, VisualContext&) { f.bv = -0.2; }, SuggestRule::Colour,
        0.0, false, 6.5, "B-V -0.20 outside" },
    { "no_colour", [](VisualStarFacts& f, VisualContext&) { f.bv.reset(); }, SuggestRule::Colour,
        0.0, false, 6.5, "no B-V in the catalogue" },
    { "half_way_out", [](VisualStarFacts& f, VisualContext&) { f.distance = 0.5; },
        SuggestRule::Distance, 0.75, false, 6.75, "30' from the comet" },
    { "beyond_the_corner", [](VisualStarFacts& f, VisualContext&) { f.distance = 1.2; },
        SuggestRule::Distance, 0.0, false, 6.0, "72' from the comet" },
    { "other_altitude", [](VisualStarFacts& f, VisualContext&) { f.altitude = 46.0; },
        SuggestRule::Altitude, -1.0, false, 5.5, "altitude 6.0 deg from the comet's" },
    { "altitude_unknown", [](VisualStarFacts& f, VisualContext&) { f.altitude.reset(); },
        SuggestRule::Altitude, 0.0, false, 6.5, "altitude unknown" },
    { "not_visual_band",
        [](VisualStarFacts& f, VisualContext&) {
            // Both fields are changed because the rule decides by the flag, while its text names
            // the catalogue.
            f.visualBand = false;
            f.catalogue = "UCAC4";
        },
        SuggestRule::Catalogue, 0.0, false, 6.5, "UCAC4 magnitude not in the visual band" },
};

} // namespace

TEST(VisualRules, OneDesignedStarPerReason)
{
    for (const VisualCase& c : kVisual) {
        SCOPED_TRACE(c.name);
        // Star and context are built anew for each row, so that one row's change does not carry
        // over to the next.
        VisualStarFacts f = goodVisual();
        VisualContext ctx = context();
        c.change(f, ctx);
        const SuggestScore s = ScoreVisualStar(f, ctx);
        const SuggestReason* r = reasonOf(s, c.rule);
        // Ends the whole test, not just this row, because the lines below follow the pointer.
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(r->points, c.points, 1e-9);
        EXPECT_EQ(s.vetoed, c.vetoed);
        EXPECT_NEAR(s.score, c.score, 1e-9);
        EXPECT_TRUE(r->text.contains(c.text)) << r->text.toStdString();
    }
}

TEST(VisualRules, AltitudeCountsOnlyWithExtinction)
{
    VisualStarFacts f = goodVisual();
    // 30 degrees from the comet, which would cost a point with extinction on. Here the star only
    // misses the point for a matching altitude: 7.5 - 1 = 6.5.
    f.altitude = 70.0;
    VisualContext c = context();
    c.extinction = false;
    const SuggestScore s = ScoreVisualStar(f, c);
    EXPECT_EQ(reasonOf(s, SuggestRule::Altitude), nullptr);
    EXPECT_NEAR(s.score, 6.5, 1e-9);
}

// Ranked by score; the vetoed red and too-bright stars are never suggested,
// however near the comet; a star without colour stays allowed.
TEST(VisualRules, ExpectedOrderOfTheSuggestions)
{
    // Altitude and band stay those of the good star, which is the "+ 2" in the sums below. The
    // magnitude part is 3 - 2 * |m - 9.0|, so 9.3 gives 2.4.
    auto star = [](double mag, std::optional<double> bv, double distance) {
        VisualStarFacts f = goodVisual();
        f.mag = mag;
        f.bv = bv;
        f.distance = distance;
        return f;
    };
    const QList<VisualStarFacts> stars = {
        star(9.3, 0.5, 0.4), // 0: 2.4 + 1 + 0.9 + 2 = 6.3
        star(9.0, 1.3, 0.0), // 1: red, vetoed
        star(7.0, 0.5, 0.0), // 2: too bright, vetoed
        star(8.7, std::nullopt, 0.1), // 3: 2.4 + 0 + 1.35 + 2 = 5.75
        star(9.1, 0.7, 0.1), // 4: 2.8 + 1 + 1.35 + 2 = 7.15
        star(10.2, 0.6, 0.9), // 5: 0.6 + 1 + 0.15 + 2 = 3.75
    };
    // The results come in the order of the input stars, not by score; the place among the
    // suggestions is in rank, with 0 for a star that is not suggested.
    const QList<SuggestScore> got = SuggestVisual(stars, context(), 3);
    ASSERT_EQ(got.size(), 6);
    QList<int> ranks;
    for (const SuggestScore& s : got)
        ranks << s.rank;
    // The veto matters here: star 1 would have 3 + 0 + 1.5 + 2 = 6.5 points and would come before
    // star 0 with 6.3.
    EXPECT_EQ(ranks, (QList<int> { 2, 0, 0, 3, 1, 0 }));
    EXPECT_TRUE(got[1].vetoed && got[2].vetoed);
    // Brighter and fainter sides are said; no swap was needed.
    ASSERT_NE(reasonOf(got[3], SuggestRule::Bracket), nullptr);
    ASSERT_NE(reasonOf(got[4], SuggestRule::Bracket), nullptr);
    EXPECT_EQ(reasonOf(got[3], SuggestRule::Bracket)->text, "brighter side of the bracket");
    EXPECT_EQ(reasonOf(got[4], SuggestRule::Bracket)->text, "fainter side of the bracket");
    // Star 5 is not among the three suggestions, so it gets no bracket reason although it is
    // fainter than the comet.
    EXPECT_EQ(reasonOf(got[5], SuggestRule::Bracket), nullptr);
}

// The three best stars are all fainter than the comet: the best brighter
// one, far out, replaces the lowest of them. Without a brighter star
// nothing is swapped.
TEST(VisualRules, SuggestionsBracketTheComet)
{
    auto star = [](double mag, double distance) {
        VisualStarFacts f = goodVisual();
        f.mag = mag;
        f.distance = distance;
        return f;
    };
    // The scores are 7.1, 6.7, 6.3, 5.35 and about 4.88. By score alone the first three would be
    // suggested, all of them fainter than 9.0.
    QList<VisualStarFacts> stars
        = { star(9.2, 0.0), star(9.4, 0.0), star(9.6, 0.0), star(8.6, 0.9), star(8.4, 0.95) };
    QList<SuggestScore> got = SuggestVisual(stars, context(), 3);
    // Star 3 is the better of the two brighter stars and takes the place of star 2, although it
    // has almost one point less.
    EXPECT_TRUE(got[0].suggested && got[1].suggested && got[3].suggested);
    EXPECT_FALSE(got[2].suggested || got[4].suggested);
    ASSERT_NE(reasonOf(got[3], SuggestRule::Bracket), nullptr);
    EXPECT_EQ(reasonOf(got[3], SuggestRule::Bracket)->text,
        "brighter side of the bracket (taken in to bracket the comet)");
    // The star taken in gets the rank of the one it replaces.
    EXPECT_EQ(got[3].rank, 3);

    // Takes away both brighter stars, 8.4 and 8.6.
    stars.removeLast();
    stars.removeLast();
    got = SuggestVisual(stars, context(), 3);
    EXPECT_TRUE(got[0].suggested && got[1].suggested && got[2].suggested);
}

TEST(VisualRules, ChartLabelsInTenthsWithoutThePoint)
{
    // The value is rounded to tenths before the point is dropped: 9.48 becomes 9.5 and then 95,
    // and 8.96 becomes 90. A leading zero is not kept, so 0.3 is just 3.
    const std::pair<double, const char*> cases[] = { { 9.5, "95" }, { 9.48, "95" },
        { 10.04, "100" }, { 8.96, "90" }, { 12.0, "120" }, { 0.3, "3" }, { -0.7, "-7" } };
    for (const auto& [mag, text] : cases)
        EXPECT_EQ(MagLabel(mag), text) << mag;
    // An unknown magnitude gives an empty label.
    EXPECT_EQ(MagLabel(std::nan("")), "");
}

TEST(VisualRules, TychoVFromBtAndVt)
{
    // VT is the first argument and BT the second: 9.55 - 0.09 * (10.55 - 9.55) = 9.46. With the
    // two swapped the result would be 10.64.
    EXPECT_NEAR(TychoV(9.55, 10.55), 9.46, 1e-12);
    EXPECT_NEAR(TychoV(5.0, 5.0), 5.0, 1e-12);
}

namespace {

// A star that passes every CCD rule. The neighbour counts are not set here, so their defaults have
// to be zero for the score of 3.
CcdStarFacts goodCcd()
{
    CcdStarFacts f;
    f.measurable = true;
    // A third of the saturation level, far below the limit of 80 %.
    f.peak = 20000;
    f.saturation = 60000;
    f.snr = 120;
    f.bv = 0.7;
    return f;
}

// Laid out like VisualCase but without a context, since ScoreCcdStar judges a star from its own
// facts. The limit of the saturation rule itself is already a veto: 48000 of 60000 is 80 % and
// fails, 47000 passes.
struct CcdCase {
    const char* name;
    void (*change)(CcdStarFacts&);
    SuggestRule rule;
    double points;
    bool vetoed;
    double score;
    const char* text;
};

// The good star scores 0 + 0 + 2 + 1 = 3.
const CcdCase kCcd[] = {
    { "all_rules_pass", [](CcdStarFacts&) {}, SuggestRule::SignalToNoise, 2.0, false, 3.0,
        "S/N 120" },
    { "near_saturation", [](CcdStarFacts& f) { f.peak = 48000; }, SuggestRule::Saturation, 0.0,
        true, 3.0, "peak 80 % of the saturation level (limit 80 %)" },
    { "below_the_margin", [](CcdStarFacts& f) { f.peak = 47000; }, SuggestRule::Saturation, 0.0,
        false, 3.0, "peak 78 % of the saturation level" },
    { "neighbour_in_the_aperture", [](CcdStarFacts& f) { f.neighboursInAperture = 1; },
        SuggestRule::Crowding, 0.0, true, 3.0, "1 other star(s) in the aperture" },
    { "neighbour_in_the_sky_ring", [](CcdStarFacts& f) { f.neighboursInRing = 2; },
        SuggestRule::Crowding, -2.0, false, 1.0, "2 other star(s) in the sky ring" },
    { "middling_signal", [](CcdStarFacts& f) { f.snr = 30; }, SuggestRule::SignalToNoise, 1.0,
        false, 2.0, "S/N 30 (below 50)" },
    { "too_faint", [](CcdStarFacts& f) { f.snr = 12; }, SuggestRule::SignalToNoise, 0.0, true, 1.0,
        "S/N 12 (below 20)" },
    { "red_for_the_sun", [](CcdStarFacts& f) { f.bv = 1.3; }, SuggestRule::SolarColour, -1.0, false,
        1.0, "B-V 1.30 far from the Sun's 0.65" },
    { "blue_edge_kept", [](CcdStarFacts& f) { f.bv = 0.35; }, SuggestRule::SolarColour, 1.0, false,
        3.0, "B-V 0.35 near the Sun's 0.65" },
    { "no_colour", [](CcdStarFacts& f) { f.bv.reset(); }, SuggestRule::SolarColour, 0.0, false, 2.0,
        "no B-V in the catalogue" },
    { "unmeasurable",
        [](CcdStarFacts& f) {
            // The reason given is the text set here, reported under the signal-to-noise rule. The
            // score is 0, so even the point for the good colour is not counted.
            f.measurable = false;
            f.unmeasurable = "aperture off the image";
        },
        SuggestRule::SignalToNoise, 0.0, true, 0.0, "aperture off the image" },
};

} // namespace

TEST(CcdRules, OneDesignedStarPerReason)
{
    for (const CcdCase& c : kCcd) {
        SCOPED_TRACE(c.name);
        // As in the visual test, each row starts from an unchanged good star.
        CcdStarFacts f = goodCcd();
        c.change(f);
        const SuggestScore s = ScoreCcdStar(f);
        const SuggestReason* r = reasonOf(s, c.rule);
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(r->points, c.points, 1e-9);
        EXPECT_EQ(s.vetoed, c.vetoed);
        EXPECT_NEAR(s.score, c.score, 1e-9);
        EXPECT_TRUE(r->text.contains(c.text)) << r->text.toStdString();
    }
}

// Equal stars: the first is chosen first, then the one far from it rather
// than its close twin; a saturated star is never chosen, even when fewer
// stars than asked are left.
TEST(CcdRules, ChoiceSpreadsOverTheField)
{
    auto at = [](double x, double y) {
        CcdStarFacts f = goodCcd();
        f.x = x;
        f.y = y;
        return f;
    };
    // Star 1 lies 10 pixels from star 0, and star 2 about 1131 pixels from it.
    QList<CcdStarFacts> stars = { at(100, 100), at(110, 100), at(900, 900), at(500, 500) };
    // 98 % of the saturation level, so only three stars are left to choose from.
    stars[3].peak = 59000;
    // The second argument is the diagonal of the field, about 1414 pixels. A third of it, 471
    // pixels, is the distance that earns the full spread point.
    const QList<SuggestScore> got = SuggestCcd(stars, std::hypot(1000, 1000), 3);
    EXPECT_EQ(got[0].rank, 1);
    EXPECT_EQ(got[2].rank, 2);
    // A small spread lowers a star's turn but does not rule it out, so the twin still fills the
    // third place.
    EXPECT_EQ(got[1].rank, 3);
    EXPECT_FALSE(got[3].suggested);
    ASSERT_NE(reasonOf(got[2], SuggestRule::Spread), nullptr);
    ASSERT_NE(reasonOf(got[1], SuggestRule::Spread), nullptr);
    EXPECT_NEAR(reasonOf(got[2], SuggestRule::Spread)->points, 1.0, 1e-9);
    // 10 / 471.4 is about 0.02 points, while star 2 is beyond 471 pixels and stays at the cap of
    // 1.
    EXPECT_NEAR(
        reasonOf(got[1], SuggestRule::Spread)->points, 10.0 / (std::hypot(1000, 1000) / 3), 1e-9);
}

TEST(RuleTable, OneEntryPerRuleWithReasons)
{
    const QList<SuggestRuleInfo>& rules = SuggestRules();
    // Holds only while Spread is the last value of the enumeration; a rule added after it needs
    // this line changed.
    ASSERT_EQ(rules.size(), int(SuggestRule::Spread) + 1);
    for (int i = 0; i < rules.size(); ++i) {
        // The table has to keep the order of the enumeration, so a new rule goes to the same place
        // in both.
        EXPECT_EQ(int(rules[i].rule), i);
        // Minimum lengths in bytes, which catch an entry left empty or filled with a single word.
        EXPECT_GT(qstrlen(rules[i].reason), 40u) << rules[i].name;
        EXPECT_GT(qstrlen(rules[i].threshold), 10u) << rules[i].name;
    }
    // The limits quoted in the reason texts tested above: 1.5 mag, B-V 1.1 and 80 %.
    EXPECT_EQ(RuleOf(SuggestRule::Magnitude).limit, 1.5);
    EXPECT_EQ(RuleOf(SuggestRule::RedStar).limit, 1.1);
    EXPECT_EQ(RuleOf(SuggestRule::Saturation).limit, 0.8);
    EXPECT_TRUE(SuggestRulesText(SuggestKind::Visual).startsWith("Magnitude: |m - m(comet)|"));
    // Each kind lists its own rules, so a CCD rule must not show up in the visual text.
    EXPECT_FALSE(SuggestRulesText(SuggestKind::Visual).contains("Saturation"));
    EXPECT_TRUE(SuggestRulesText(SuggestKind::Ccd).contains("Saturation"));
}

namespace {

// The fields are found by column, so the blanks at the joins of the pieces count. The line carries
// H0 = 7.5 and n = 5.2, which the test below puts into its formula.
const char* kNeowise = "    CK20F030  2020 07  4.0539  0.295056  0.999211   37.3883   61.0892  "
                       "129.1370  20240104   7.5  5.2  C/2020 F3 (NEOWISE)                      "
                       "                MPEC 2021-O56";

} // namespace

// From the element line's H0 and n, as the circumstances compute it; with
// a MagParams.dat formula for the date, from that formula.
TEST(ExpectedCometMag, ElementLineOrMagParams)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    work.write("config-files/Elements.txt", QByteArray(kNeowise) + "\n");
    work.write("config-files/CustomElements.dat", "");
    // Left empty at first, so that the magnitude has to come from the element line.
    work.write("config-files/MagParams.dat", "");
    const ObsCircumstances c = CometObsInf("C/2020 F3", "2020/07/20", "20:00", 14.5, 46.0);
    const auto plain = ExpectedCometMag("C/2020 F3", "2020/07/20", "20:00");
    ASSERT_TRUE(plain.has_value());
    EXPECT_NEAR(*plain, c.comet.mag, 1e-9);
    // The factor of log r is 2.5 n, here 2.5 * 5.2 = 13.
    EXPECT_NEAR(
        *plain, 7.5 + 5 * std::log10(c.comet.dist) + 2.5 * 5.2 * std::log10(c.comet.r), 1e-6);

    // H0 = 5.0 and n = 4.0 with open limits on both sides, so the formula holds for the date
    // asked. The next call has to see the new content, which rules out keeping the file from the
    // call before.
    work.write("config-files/MagParams.dat", "C/2020 F3,5.0,4.0,-inf,inf\n");
    const auto fitted = ExpectedCometMag("C/2020 F3", "2020/07/20", "20:00");
    ASSERT_TRUE(fitted.has_value());
    // Now the factor of log r is 2.5 * 4.0 = 10; distance and r still come from the circumstances
    // computed above.
    EXPECT_NEAR(*fitted, 5.0 + 5 * std::log10(c.comet.dist) + 10.0 * std::log10(c.comet.r), 1e-6);

    // F33 begins with F3 but is another comet; a match on the beginning of the name would return a
    // value here.
    EXPECT_FALSE(ExpectedCometMag("C/2020 F33", "2020/07/20", "20:00").has_value());
    // A date that cannot be read gives no value instead of a wrong one.
    EXPECT_FALSE(ExpectedCometMag("C/2020 F3", "2020/07/xx", "20:00").has_value());
    EXPECT_EQ(ExpectedMagText(3.04), "Expected comet mag.: 3.0");
    // A missing value is shown as n/a, so the result can be passed on without a check.
    EXPECT_EQ(ExpectedMagText(std::nullopt), "Expected comet mag.: n/a");
}
