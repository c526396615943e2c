// The suggestions of a finder chart of C/2020 F3 on 2020/07/20, built from
// a local Tycho-2 copy with designed stars round the comet: they bracket the
// expected magnitude, leave out the red and the too bright star, and label
// in tenths; the facts the rules see for a chart star.
#include "observation/compstarrules.h"
#include "observation/sitecircumstances.h"
#include "support/fakeserver.h"
#include "support/localcatalogue.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"
#include "visual/chartsuggest.h"
#include "visual/finderchart.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A designed star: offset from the comet in degrees (east, north), its
// Johnson V relative to the comet's expected magnitude and its B-V.
struct Designed {
    const char* role;
    double east, north, dv, bv;
};
const Designed kStars[] = {
    { "fainter_close", 0.05, 0.00, +0.3, 0.60 },
    { "fainter_near", 0.00, -0.10, +0.6, 0.55 },
    { "fainter_further", -0.12, 0.05, +0.9, 0.70 },
    { "brighter_far", 0.55, 0.45, -0.8, 0.65 },
    { "red_at_the_comet", -0.03, 0.02, +0.1, 1.36 },
    { "too_bright", 0.02, 0.06, -2.0, 0.50 },
};

} // namespace

TEST(ChartSuggest, NeowiseChartBracketsTheExpectedMagnitude)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    PointServicesAt(server);
    work.write("config-files/Elements.txt", readTestData("records/Elements.txt"));
    work.write("config-files/CustomElements.dat", "");
    work.write("config-files/MagParams.dat", "");

    const SiteLocation site { 14.5, 46.05, 300.0, "Ljubljana", {} };
    SkyPlace j2000 {};
    const auto c = CircumstancesAt(site, "C/2020 F3", "2020/07/20", "20:30", &j2000);
    ASSERT_TRUE(c.has_value());
    const auto expected = ExpectedCometMag("C/2020 F3", "2020/07/20", "20:30");
    ASSERT_TRUE(expected.has_value());
    EXPECT_NEAR(*expected, c->comet.mag, 1e-9);

    const double ra0 = j2000.ra * 15.0, de0 = j2000.de;
    QList<LocalTycStar> stars;
    for (const Designed& d : kStars) {
        const double v = *expected + d.dv, btvt = d.bv / 0.85;
        stars << LocalTycStar { ra0 + d.east / std::cos(de0 * M_PI / 180.0), de0 + d.north,
            v + 0.090 * btvt, v + 0.090 * btvt + btvt };
    }
    WriteLocalTycho(work, stars);

    const QString limit = ChartLimit(c->comet.mag);
    ASSERT_EQ(ChartCatalogue(limit.toDouble()), "TYC-2") << limit.toStdString();
    const QStringList mapparam = NewMapParams(j2000.ra, j2000.de, 2.0, limit, "TYC-2", "C/2020 F3");
    const ChartMap chart = GenerateMap(mapparam, {});
    ASSERT_EQ(chart.pickable.size(), 6);
    EXPECT_EQ(server.requestCount(), 0);

    ChartSuggestInput in;
    in.cometMag = *expected;
    in.comet = GetComaXY(chart.header, mapparam);
    in.date = "2020/07/20";
    in.time = "20:30";
    in.longitude = site.lon;
    in.latitude = site.lat;
    in.count = 3;
    const ChartSuggestions got = SuggestChartStars(chart.pickable, "TYC-2", chart.header, in);
    ASSERT_EQ(got.scores.size(), 6);

    // The designed V comes back from VT and BT.
    for (qsizetype i = 0; i < 6; ++i)
        EXPECT_NEAR(got.facts[i].mag, *expected + kStars[i].dv, 2e-3) << kStars[i].role;

    const QList<int> suggested = got.suggested();
    ASSERT_EQ(suggested.size(), 3);
    bool brighter = false, fainter = false;
    for (int i : suggested) {
        const double m = got.facts[i].mag;
        EXPECT_LE(std::fabs(m - *expected), 1.5) << kStars[i].role;
        brighter = brighter || m < *expected;
        fainter = fainter || m > *expected;
    }
    EXPECT_TRUE(brighter && fainter);
    // The best two fainter stars and the brighter one taken in to bracket.
    EXPECT_EQ(suggested, (QList<int> { 0, 1, 3 }));
    EXPECT_EQ(got.redInRange(), QList<int> { 4 });
    EXPECT_TRUE(got.scores[5].vetoed);
    EXPECT_EQ(MagLabel(got.facts[0].mag), QString::number(std::lround((*expected + 0.3) * 10)));
}

// With extinction chosen, each star gets its own altitude and the altitude
// rule; the distance is the chart distance at the chart's scale.
TEST(ChartSuggest, FactsOfAChartStar)
{
    const FitsHeader h = ChartHeader(150.0, 20.0, 1.0);
    ChartSuggestInput in;
    in.comet = { 1024, 768 };
    in.date = "2020/07/20";
    in.time = "20:30";
    in.longitude = 14.5;
    in.latitude = 46.05;
    const ChartStar star { 1024 + 1024, 768, 9.55, "TYC 1-2-1", 0.85 };
    const VisualStarFacts tyc = ChartStarFacts(star, "TYC-2", h, in, true);
    EXPECT_NEAR(tyc.mag, 9.55 - 0.09, 1e-12);
    EXPECT_NEAR(tyc.distance, 0.5, 1e-12);
    ASSERT_TRUE(tyc.altitude.has_value());
    EXPECT_EQ(tyc.catalogue, "Tycho-2");
    const VisualStarFacts apass = ChartStarFacts(star, "UCAC4", h, in, false);
    EXPECT_EQ(apass.mag, 9.55);
    EXPECT_EQ(apass.catalogue, "APASS");
    EXPECT_FALSE(apass.altitude.has_value());
}
