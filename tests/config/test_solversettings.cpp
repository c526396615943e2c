// The plate solver's settings file: the time limit and its default.
#include "config/solversettings.h"
#include "support/workdir.h"

#include <gtest/gtest.h>

// Each row gets its own TempWorkDir, so a file written for one row cannot decide the result of the
// next.
TEST(SolverSettings, TimeLimitFromTheFileOrItsDefault)
{
    struct Row {
        const char* name;
        const char* file; // nullptr: no file
        int seconds;
    };
    // Values outside the accepted range are not clamped: 2 and 3601 both give the default 60, just
    // as an unreadable value does. Blanks and letter case around the key do not count.
    const Row rows[] = {
        { "no file", nullptr, 60 },
        { "set", "timelimit=25\n", 25 },
        { "blanks and case", "# comment\n  TimeLimit = 120 \n", 120 },
        { "below 5 s", "timelimit=2\n", 60 },
        { "above an hour", "timelimit=3601\n", 60 },
        { "not a number", "timelimit=soon\n", 60 },
        { "unknown key", "limit=25\n", 60 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempWorkDir work;
        if (row.file)
            work.write("config-files/solver.dat", row.file);
        EXPECT_EQ(LoadSolverSettings().timeLimitSeconds, row.seconds);
    }
}

TEST(SolverSettings, DefaultFileIsWrittenOnceAndReadsBack)
{
    TempWorkDir work;
    ASSERT_TRUE(EnsureSolverSettingsFile());
    EXPECT_EQ(work.read("config-files/solver.dat"), DefaultSolverSettingsText().toUtf8());
    EXPECT_EQ(LoadSolverSettings().timeLimitSeconds, 60);
    // A value set by the user must survive a second call, which finds the file in place, keeps 30
    // and still returns true.
    work.write("config-files/solver.dat", "timelimit=30\n");
    ASSERT_TRUE(EnsureSolverSettingsFile());
    EXPECT_EQ(work.read("config-files/solver.dat"), QByteArray("timelimit=30\n"));
}
