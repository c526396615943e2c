// An append cut short (here by the file-size limit, as a full disk cuts it)
// leaves the personal observation file as it was, never with part of the
// record line at its end.
#include "common/textfile.h"
#include "support/workdir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

TEST(AppendText, CutShortKeepsTheOldContentWithoutPartOfTheLine)
{
    TempWorkDir dir;
    const QByteArray old = QByteArray("   2020F3  2020 07 10.45 !B  1.5 AU  5.0B\n").repeated(90);
    dir.write("BOR.txt", old);
    const QString line = QStringLiteral("   2P      2024 01 01.25 !B  9.5 AU  5.0B\n").repeated(8);
    ASSERT_LT(old.size(), 4096);
    ASSERT_GT(old.size() + line.size(), 4096);

    struct rlimit saved { };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool appended = appendText("BOR.txt", line);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(appended);
    EXPECT_EQ(dir.read("BOR.txt"), old);
}

TEST(AppendText, AddsToTheEndAndCreatesAMissingFile)
{
    TempWorkDir dir;
    ASSERT_TRUE(appendText("BOR.txt", "one\n"));
    ASSERT_TRUE(appendText("BOR.txt", "two\n"));
    EXPECT_EQ(dir.read("BOR.txt"), "one\ntwo\n");
}
