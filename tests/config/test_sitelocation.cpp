/*
 * Checks how SelectedSite turns the selected location of the settings into a name and three
 * numbers, or into an error text. The settings are built in memory, so no file is read. A good
 * record has its own test, and the bad ones run as parameterized cases.
 */
#include "config/sitelocation.h"

#include <gtest/gtest.h>

namespace {

SettingsData WithLocation(const QStringList& location)
{
    SettingsData s;
    // The location is the first of the four selection records; the others are single empty fields,
    // meaning nothing selected.
    s.selection = { location, { "" }, { "" }, { "" } };
    return s;
}

TEST(SelectedSite, ReadsLongitudeLatitudeAndElevation)
{
    const SiteLocation site = SelectedSite(WithLocation({ "Home", " 19.5", "47.25 ", "120", "1" }));
    EXPECT_TRUE(site.error.isEmpty());
    EXPECT_EQ(site.name, "Home");
    EXPECT_DOUBLE_EQ(site.lon, 19.5);
    EXPECT_DOUBLE_EQ(site.lat, 47.25);
    EXPECT_DOUBLE_EQ(site.elev, 120.0);
}

struct BadCase {
    const char* name;
    QStringList location;
    const char* error;
};

class SelectedSiteBad : public ::testing::TestWithParam<BadCase> { };

TEST_P(SelectedSiteBad, NamesTheFirstFieldThatIsNotANumber)
{
    EXPECT_EQ(
        SelectedSite(WithLocation(GetParam().location)).error.toStdString(), GetParam().error);
}

// Fields are checked in the order longitude, latitude, altitude, and a missing one counts as empty
// text. With nothing selected the longitude therefore fails first, with an empty name in the
// message. The text "inf" is refused although it can be parsed as a double.
const BadCase kBadCases[] = {
    { "longitude_word", { "Home", "east", "47", "100" },
        "Longitude of location Home is not a number: \"east\"" },
    { "latitude_infinite", { "Home", "19", "inf", "100" },
        "Latitude of location Home is not a number: \"inf\"" },
    { "elevation_missing", { "Hill", "19", "47" },
        "Altitude(m) of location Hill is not a number: \"\"" },
    { "none_selected", { "" }, "Longitude of location  is not a number: \"\"" },
};

// The case name becomes part of the test name, so it may hold only letters, digits and underscores
// and must be unique.
INSTANTIATE_TEST_SUITE_P(Locations, SelectedSiteBad, ::testing::ValuesIn(kBadCases),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
