// The planner's fields read for an action: every field that cannot be read
// is named in an "Input error" message instead of a silent failure.
#include "planner/plannerinput.h"

#include <gtest/gtest.h>

namespace {

// Checks how ReadPlannerFields turns the planner's text fields into values, or refuses them with a
// title and a message. Each test starts from the field set built here, which is accepted as it
// stands, so a refusal comes from the one change a case makes. The refusals share one
// parameterised test; the last two tests read the values and defaults of accepted input. The
// action matters because the same fields give a table and the diagram different defaults.
PlannerFields sound()
{
    PlannerFields f;
    f.start = QStringLiteral("2012/4/3");
    f.interval = QStringLiteral("7");
    f.steps = QStringLiteral("4");
    f.magLimit = QStringLiteral("15");
    f.altLimit = QStringLiteral("10");
    f.location = { "Home", "14.42", "50.08", "300", "1" };
    return f;
}

struct RefusedCase {
    const char* name;
    // A plain function pointer, so the lambdas in the cases below must not capture anything.
    void (*spoil)(PlannerFields&);
    PlannerAction action;
    const char* title;
    const char* message;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusedCase.
void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.name;
}

class Refused : public testing::TestWithParam<RefusedCase> { };

TEST_P(Refused, NamesTheField)
{
    const RefusedCase& c = GetParam();
    PlannerFields f = sound();
    c.spoil(f);
    const PlannerInput in = ReadPlannerFields(f, c.action);
    EXPECT_FALSE(in.ok);
    // Title and message are compared whole, so rewording either in the planner means changing the
    // cases too.
    EXPECT_EQ(in.title.toStdString(), c.title);
    EXPECT_EQ(in.message.toStdString(), c.message);
}

constexpr const char* kInput = "Input error";
constexpr auto kTable = PlannerAction::Ephemeris;

// A single blank in Steps counts as empty, not as a bad number. A location holding just the name
// has no item at index 1, and must be refused by naming the longitude rather than read past its
// end.
INSTANTIATE_TEST_SUITE_P(Fields, Refused,
    testing::Values(RefusedCase { "empty_steps", [](PlannerFields& f) { f.steps = " "; }, kTable,
                        "Errors were encountered", "Fill all required fields! Empty: Steps" },
        RefusedCase { "empty_start_diagram", [](PlannerFields& f) { f.start.clear(); },
            PlannerAction::Diagram, "Errors were encountered",
            "Fill all required fields! Empty: Start date" },
        RefusedCase { "empty_start_and_interval",
            [](PlannerFields& f) {
                // Both empty fields must be named in one message, the start date first.
                f.start.clear();
                f.interval.clear();
            },
            kTable, "Errors were encountered",
            "Fill all required fields! Empty: Start date, Interval (days)" },
        RefusedCase { "bad_start", [](PlannerFields& f) { f.start = "2012/13/3"; }, kTable, kInput,
            "Start date: a date such as 2012/4/3" },
        RefusedCase { "interval_zero", [](PlannerFields& f) { f.interval = "0"; }, kTable, kInput,
            "Interval (days): a whole number of at least 1" },
        RefusedCase { "interval_fraction", [](PlannerFields& f) { f.interval = "1.5"; }, kTable,
            kInput, "Interval (days): a whole number of at least 1" },
        RefusedCase { "steps_text", [](PlannerFields& f) { f.steps = "four"; }, kTable, kInput,
            "Steps: a whole number from 1 to 1000" },
        RefusedCase { "steps_too_many", [](PlannerFields& f) { f.steps = "1001"; }, kTable, kInput,
            "Steps: a whole number from 1 to 1000" },
        RefusedCase { "mag_limit_text", [](PlannerFields& f) { f.magLimit = "faint"; }, kTable,
            kInput, "Limit mag: a number" },
        RefusedCase { "alt_limit_comma", [](PlannerFields& f) { f.altLimit = "10,5"; },
            PlannerAction::Diagram, kInput, "Limit alt.: a number" },
        RefusedCase { "longitude_missing", [](PlannerFields& f) { f.location = { "Home" }; },
            kTable, kInput, "Location longitude: a number of degrees east" },
        RefusedCase { "latitude_out_of_range", [](PlannerFields& f) { f.location[2] = "95"; },
            kTable, kInput, "Location latitude: a number from -90 to 90" },
        RefusedCase { "offset_text", [](PlannerFields& f) { f.location[4] = "CET"; }, kTable,
            kInput, "Location UT offset: a number of hours from -24 to 24" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlannerInput, EmptyLimitsOpenForTablesFiveDegreesForTheDiagram)
{
    PlannerFields f = sound();
    f.magLimit.clear();
    f.altLimit.clear();
    // The same setting gives the table a depression of 12 degrees and the diagram 6.
    f.twilight = 1;
    const PlannerInput table = ReadPlannerFields(f, PlannerAction::Ephemeris);
    ASSERT_TRUE(table.ok);
    EXPECT_EQ(table.limits.magLimit, 50);
    // No altitude lies below -90 degrees, so this default excludes nothing.
    EXPECT_EQ(table.limits.altLimit, -90);
    EXPECT_EQ(table.limits.depression, 12.0);
    // The default limit is written without a decimal, while a typed 15 becomes 15.0 in the next
    // test.
    EXPECT_EQ(table.magLimitText, QStringLiteral("50"));
    // The start is midnight UT: the site's offset of 1 hour does not shift it.
    EXPECT_EQ(table.start, QDateTime(QDate(2012, 4, 3), QTime(0, 0), Qt::UTC));
    const PlannerInput diagram = ReadPlannerFields(f, PlannerAction::Diagram);
    ASSERT_TRUE(diagram.ok);
    EXPECT_EQ(diagram.limits.altLimit, 5);
    EXPECT_EQ(diagram.limits.depression, 6.0);
}

TEST(PlannerInput, ValuesOfSoundFields)
{
    PlannerFields f = sound();
    f.phase = true;
    f.location[4] = "5.5";
    const PlannerInput in = ReadPlannerFields(f, PlannerAction::Ephemeris);
    ASSERT_TRUE(in.ok);
    EXPECT_EQ(in.siteName, QStringLiteral("Home"));
    EXPECT_EQ(in.site.offset, 5.5);
    EXPECT_EQ(in.interval, 7);
    EXPECT_EQ(in.steps, 4);
    EXPECT_EQ(in.limits.magLimit, 15);
    EXPECT_EQ(in.magLimitText, QStringLiteral("15.0"));
    EXPECT_TRUE(in.limits.phase);
    EXPECT_FALSE(in.limits.forward);
    // The twilight field is left at its default here, which gives 18 degrees.
    EXPECT_EQ(in.limits.depression, 18.0);
}

} // namespace
