// Sun, orbit, geocentric place and precession together, against JPL Horizons
// ephemerides of 2P/Encke and C/1995 O1 (Hale-Bopp) for 2024 Aug-Oct, from
// the MPC elements of epoch 2024 Jan 4.
#include "orbcore/orbcore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Perihelion time as a Julian Date; angles for the mean equinox J2000.0.
struct Elements {
    double perihelionJd, q, e, peri, node, incl;
};

struct Row {
    std::string date;
    double jd, raDeg, decDeg, r, delta, elongation, phase;
};

std::string dataPath(const std::string& name)
{
    return std::string(OLVEK_TEST_DATA) + "/orbcore/" + name;
}

std::vector<Row> readHorizons(const std::string& name)
{
    std::ifstream in(dataPath(name));
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            f.push_back(cell);
        if (f.size() < 17)
            continue;
        rows.push_back({ f[0], std::stod(f[1]), std::stod(f[4]), std::stod(f[5]), std::stod(f[10]),
            std::stod(f[12]), std::stod(f[14]), std::stod(f[16]) });
    }
    return rows;
}

double separationArcmin(double ra1h, double dec1, double ra2h, double dec2)
{
    const double d2r = M_PI / 180;
    const double a1 = ra1h * 15 * d2r, a2 = ra2h * 15 * d2r, d1 = dec1 * d2r, d2 = dec2 * d2r;
    const double c = std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos(a1 - a2);
    return std::acos(std::min(1.0, c)) / d2r * 60;
}

struct Comet {
    const char* name;
    Elements elements;
    const char* file;
    double arcminTolerance;
    double relativeDistanceTolerance;
};

class HorizonsCrossCheck : public testing::TestWithParam<Comet> { };

TEST_P(HorizonsCrossCheck, PositionDistancesAndAngles)
{
    const Comet comet = GetParam();
    const Elements el = comet.elements;
    const std::vector<Row> rows = readHorizons(comet.file);
    ASSERT_EQ(rows.size(), 13u);
    const double perihelion = el.perihelionJd - 2451543.5;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.date);
        const double d = row.jd - 2451543.5;
        const auto sun = orbcore::sunpos(d);
        const auto [xs, ys] = orbcore::suncoords(sun.longitude, sun.distance);
        // The node is carried to the equinox of date, the result back to J2000.
        const auto helio = orbcore::truear(
            el.q, el.e, d - perihelion, el.peri, el.node + 3.82394e-05 * d, el.incl);
        const auto geo
            = orbcore::objradec(helio.r, helio.longitude, helio.latitude, xs, ys, sun.obliquity);
        const auto [ra, dec] = orbcore::normradec(geo.ra, geo.dec, row.jd);
        EXPECT_LT(separationArcmin(ra, dec, row.raDeg / 15, row.decDeg), comet.arcminTolerance);
        EXPECT_NEAR(helio.r / row.r, 1.0, comet.relativeDistanceTolerance);
        EXPECT_NEAR(geo.delta / row.delta, 1.0, comet.relativeDistanceTolerance);
        const double elong
            = std::acos((sun.distance * sun.distance + geo.delta * geo.delta - helio.r * helio.r)
                  / (2 * sun.distance * geo.delta))
            * 180 / M_PI;
        EXPECT_NEAR(elong, row.elongation, 0.05);
    }
}

// 2P: MPC one-line elements of epoch 2024 Jan 4 (perihelion 2023 Oct 22.5281
// TT). C/1995 O1: the JPL osculating elements in the header of the Horizons
// file; at 48 AU the MPC line of epoch 2024 is 12' off, the JPL set 0.2'.
INSTANTIATE_TEST_SUITE_P(Comets, HorizonsCrossCheck,
    testing::Values(
        Comet { "Encke", { 2460240.0281, 0.339589, 0.846941, 187.2879, 334.0185, 11.3368 },
            "horizons_2P_Encke_2024.csv", 1.0, 2e-4 },
        Comet { "HaleBopp",
            { 2450537.1349071441, 0.890537663547794, 0.9949810027633206, 130.4146670659176,
                282.7334213961641, 89.28759424740302 },
            "horizons_C1995O1_HaleBopp_2024.csv", 1.0, 2e-4 }),
    [](const testing::TestParamInfo<Comet>& info) { return std::string(info.param.name); });

} // namespace
