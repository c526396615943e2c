/*
 * Appends observation records to a text file named after the observer code and compares the bytes
 * on disk. Each test first creates a TempWorkDir, because the file path is relative to the working
 * directory. Failures come back in the AppendResult, with a text that names the file or the rule
 * broken.
 */
#include "observation/personalfile.h"

#include "support/workdir.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

const QString kRecord = "   2020F3  2020 07 15.10 wS 2.5:TK ...;Comet Alt.:35.27\n";

TEST(PersonalFile, TwoAppendsLeaveTheRecordTwice)
{
    TempWorkDir work;
    ASSERT_TRUE(AppendPersonal("ICQxx", kRecord).ok());
    const AppendResult second = AppendPersonal("ICQxx", kRecord);
    ASSERT_TRUE(second.ok()) << second.error.toStdString();
    EXPECT_EQ(second.path, "./ICQxx.txt");
    EXPECT_EQ(work.read("ICQxx.txt"), (kRecord + kRecord).toUtf8());
}

TEST(PersonalFile, MissingFinalLineBreakWrittenFirst)
{
    TempWorkDir work;
    work.write("ICQxx.txt", "older record without line end");
    ASSERT_TRUE(AppendPersonal("ICQxx", kRecord).ok());
    EXPECT_EQ(work.read("ICQxx.txt"), ("older record without line end\n" + kRecord).toUtf8());
}

TEST(PersonalFile, CodeMustBeLettersAndDigits)
{
    TempWorkDir work;
    // The code becomes part of a file name, so separators, dots and blanks are refused; the
    // listing after the loop shows that no refused code left a file behind.
    for (const QString code : { "", "../x", "a/b", "ICQ xx", "..", "ICQ.x" }) {
        EXPECT_EQ(PersonalFilePath(code), "") << code.toStdString();
        const AppendResult got = AppendPersonal(code, kRecord);
        EXPECT_FALSE(got.ok());
        EXPECT_TRUE(got.error.contains("letters and digits only"));
    }
    EXPECT_TRUE(QDir(work.path()).entryList(QDir::Files).isEmpty());
}

TEST(PersonalFile, FailedAppendNamesTheFile)
{
    TempWorkDir work;
    // A folder where the file should be: no append is possible, also for root.
    ASSERT_TRUE(QDir(work.path()).mkdir("ICQxx.txt"));
    const AppendResult got = AppendPersonal("ICQxx", kRecord);
    EXPECT_FALSE(got.ok());
    EXPECT_TRUE(got.error.contains("./ICQxx.txt")) << got.error.toStdString();
}

TEST(PersonalFile, FullDeviceReported)
{
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    TempWorkDir work;
    // On Linux /dev/full opens normally and fails on writing, so this reaches errors that a check
    // of the open call alone would miss.
    ASSERT_TRUE(QFile::link("/dev/full", work.path() + "/ICQxx.txt"));
    const AppendResult got = AppendPersonal("ICQxx", kRecord);
    EXPECT_FALSE(got.ok());
    EXPECT_TRUE(got.error.contains("./ICQxx.txt"));
}

} // namespace
