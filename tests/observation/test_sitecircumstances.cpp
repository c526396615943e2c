/*
 * Computes the circumstances of a comet for a site and checks that bad input gives an empty result
 * and one error dialog instead. ScriptedDialogs records the messages, so it has to exist before
 * the first call.
 */
#include "observation/sitecircumstances.h"

#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <gtest/gtest.h>

namespace {

// A location that could not be read stops the computation with its reason,
// instead of computing the sky of longitude 0, latitude 0.
TEST(CircumstancesAt, UnreadableLocationIsAnInputError)
{
    TempWorkDir work;
    work.write("config-files/Elements.txt", readTestData("records/Elements.txt"));
    ScriptedDialogs dialogs;
    // The latitude of 0.0 is a valid number by itself; only the filled error text marks the
    // location as unreadable.
    SiteLocation bad { .lon = 14.5,
        .lat = 0.0,
        .elev = 0.0,
        .name = "Home",
        .error = "Latitude of location Home is not a number: \"x\"" };
    EXPECT_FALSE(CircumstancesAt(bad, "C/2020 F3", "2020/07/15", "02:30"));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].type, 1);
    EXPECT_EQ(dialogs.messages[0].title, "Input error");
    EXPECT_EQ(dialogs.messages[0].message, bad.error);

    const SiteLocation good {
        .lon = 14.5, .lat = 46.0, .elev = 300.0, .name = "Home", .error = {}
    };
    const auto c = CircumstancesAt(good, "C/2020 F3", "2020/07/15", "02:30");
    ASSERT_TRUE(c);
    EXPECT_EQ(
        c->comet.alt, CometObsInf("C/2020 F3", "2020/07/15", "02:30", 14.5, 46.0, 300.0).comet.alt);
    // Still one message: the successful call must not open a dialog.
    EXPECT_EQ(dialogs.messages.size(), 1);

    // The site is good this time, so the refusal comes from the month written as a word.
    EXPECT_FALSE(CircumstancesAt(good, "C/2020 F3", "2020/July/15", "02:30"));
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[1].title, "Input error");
}

} // namespace
