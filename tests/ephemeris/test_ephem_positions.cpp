// Comet positions of the ephemeris object against JPL Horizons: two real
// comets from the MPC element list, 61 daily geocentric positions each.
#include "ephemeris/datetext.h"
#include "ephemeris/ephem.h"
#include "horizonsrows.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Loads one comet's element line into an ephem object, then calls compute for each Horizons row
// and compares the refreshed fields with that row. Positions are brought to J2000 first, distances
// are compared as ratios and angles in degrees. The EXPECT checks let later days run after a miss.
struct ReferenceCase {
    const char* name;
    const char* comet; // start of the element line's name field
    const char* elements; // element file below tests/data
    const char* horizons; // file below tests/data
    double maxArcmin; // position agreement
    double maxRelDistance; // r and delta agreement (relative)
};

void PrintTo(const ReferenceCase& row, std::ostream* out)
{
    *out << row.name;
}

class AgainstHorizons : public testing::TestWithParam<ReferenceCase> { };

TEST_P(AgainstHorizons, PositionDistancesAndAngles)
{
    const auto& c = GetParam();
    const QVector<HorizonsRow> rows = readHorizons(QString::fromUtf8(c.horizons));
    // 16 August to 15 October is 16 + 30 + 15 = 61 days; a short or empty file stops here instead
    // of passing with few comparisons.
    ASSERT_EQ(rows.size(), 61);
    ephem comet;
    comet.readdb(sampleElements(QString::fromUtf8(c.comet), QString::fromUtf8(c.elements)));
    double worst = 0;
    for (const HorizonsRow& row : rows) {
        const QString date = JdaytoeDate(row.jd);
        SCOPED_TRACE(date.toStdString());
        comet.compute(date, QStringLiteral("00:00"), { "comet", "extend" });
        // Without a time j2000rade takes midnight, the same moment as the 00:00 given to compute.
        const SkyPlace j2000 = j2000rade(comet.ra, comet.de, date);
        // Right ascension is in hours here, so 15 makes degrees of it; 60 turns the separation
        // into arcminutes.
        const double arcmin = separationDeg(j2000.ra * 15.0, j2000.de, row.raDeg, row.decDeg) * 60;
        worst = std::max(worst, arcmin);
        EXPECT_LT(arcmin, c.maxArcmin);
        EXPECT_NEAR(comet.r / row.r, 1.0, c.maxRelDistance);
        EXPECT_NEAR(comet.dist / row.delta, 1.0, c.maxRelDistance);
        EXPECT_NEAR(comet.elong, row.elong, 0.1);
        EXPECT_NEAR(comet.phase, row.phase, 0.1);
        // Uses the comet's own h0 and n but the distances of Horizons: with r = 10 and n = 4 the
        // last term adds 10 magnitudes.
        EXPECT_NEAR(comet.mag,
            comet.h0 + 5 * std::log10(row.delta) + 2.5 * comet.n * std::log10(row.r), 0.01);
    }
    RecordProperty("worst_arcmin", std::to_string(worst));
}

INSTANTIATE_TEST_SUITE_P(RealComets, AgainstHorizons,
    testing::Values(
        ReferenceCase { "encke_2024", "2P/Encke", "ephemeris/elements_sample.txt",
            "ephemeris/2P_Encke_horizons_geocentric_2024-08-16_to_2024-10-15.txt", 1.0, 1e-4 },
        ReferenceCase { "hale_bopp_2024", "C/1995 O1", "ephemeris/halebopp_jpl226_element_line.txt",
            "ephemeris/C1995O1_HaleBopp_horizons_geocentric_2024-08-16_to_2024-10-15.txt", 1.0,
            1e-4 }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
