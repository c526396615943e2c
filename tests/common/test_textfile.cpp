/*
 * Runs the text file helpers on real files and checks that an atomic write either replaces the
 * whole file or leaves the old state. Each test creates its TempWorkDir first, because the helpers
 * get relative names that must lead into that folder. Failures are provoked by a folder in the
 * way, a missing parent folder and a file-size limit.
 */
#include "common/textfile.h"
#include "support/workdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

TEST(TextFile, AtomicWriteReplacesWholeFileAndLeavesNoTemporary)
{
    TempWorkDir dir;
    // Longer than the new text, so that writing over it without cutting it off would leave a
    // visible tail.
    dir.write("a.dat", "old content that is longer\n");
    ASSERT_TRUE(writeTextAtomic("a.dat", "new\n"));
    EXPECT_EQ(dir.read("a.dat"), QByteArray("new\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { "a.dat" });
}

TEST(TextFile, AtomicWriteOverAFolderFailsWithReason)
{
    TempWorkDir dir;
    QDir().mkpath(dir.path() + "/taken.dat");
    QString error;
    EXPECT_FALSE(writeTextAtomic("taken.dat", "new\n", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(dir.path() + "/taken.dat").isDir());
}

TEST(TextFile, WriteIntoMissingFolderFails)
{
    TempWorkDir dir;
    EXPECT_FALSE(writeTextAtomic("missing/a.dat", "x"));
    EXPECT_FALSE(dir.exists("missing/a.dat"));
}

TEST(TextFile, ReadAndAppend)
{
    TempWorkDir dir;
    EXPECT_FALSE(readTextFile("none.txt").has_value());
    ASSERT_TRUE(appendText("log.txt", "one\n"));
    ASSERT_TRUE(appendText("log.txt", "två\n"));
    EXPECT_EQ(readTextFile("log.txt").value(), QString::fromUtf8("one\ntvå\n"));
}

TEST(TextFile, WriteCutShortByTheFileSizeLimitKeepsOldFile)
{
    TempWorkDir dir;
    dir.write("camera.dat", "old line\n");
    // A file-size limit makes the write stop part-way, as a full disk does.
    struct rlimit saved { };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Once it is
    // ignored, the write returns an error that the function can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges; 4096 is well
    // short of the 100000 bytes written.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    QString error;
    const bool written = writeFileAtomic("camera.dat", QByteArray(100000, 'x'), &error);
    // Limit and handler belong to the whole process, so both are put back before the first check
    // can fail.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(dir.read("camera.dat"), QByteArray("old line\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { "camera.dat" });
}
