// Files shipped with the program, as a program in the build tree finds them:
// in the source tree.
#include "common/shippedfiles.h"
#include "support/workdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ShippedFiles, TheElementListIsTheNewestOfTheSourceTree)
{
    const QString list = ShippedElementsFile();
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(QFileInfo(list).fileName(), "CometEls_epoch2026-01-03.txt");
    EXPECT_EQ(QFileInfo(QFileInfo(list).path()).fileName(), "data");
    // The recorded MPC list of that epoch, byte for byte.
    EXPECT_EQ(FileBytes(list), readTestData("catalogue/CometEls_epoch2026-01-03.txt"));
}

TEST(ShippedFiles, TheUserGuideIsInTheSourceTree)
{
    const QString index = UserGuideIndex();
    ASSERT_FALSE(index.isEmpty());
    EXPECT_TRUE(index.endsWith("/docs/guide/index.html")) << index.toStdString();
    EXPECT_TRUE(QFileInfo(index).isFile());
}

TEST(ShippedFiles, AFileFoundNowhereGivesAnEmptyPath)
{
    EXPECT_EQ(ShippedPath("no-such-file.txt", "no/such/file.txt"), QString());
}

// Whatever the working directory: the paths do not depend on it.
TEST(ShippedFiles, PathsAreAbsolute)
{
    TempWorkDir work;
    EXPECT_TRUE(QDir::isAbsolutePath(ShippedElementsFile()));
    EXPECT_TRUE(QDir::isAbsolutePath(UserGuideIndex()));
}

} // namespace

namespace {

// An installed program: <prefix>/bin/olvek and <prefix>/share/olvek/.
TEST(ShippedFiles, AnInstalledProgramReadsShareOlvekNextToItsFolder)
{
    QTemporaryDir prefix;
    QDir(prefix.path()).mkpath("bin");
    QDir(prefix.path()).mkpath("share/olvek/guide");
    QFile index(prefix.filePath("share/olvek/guide/index.html"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.close();

    EXPECT_EQ(ShippedPathFrom(prefix.filePath("bin"), "guide/index.html", "docs/guide/index.html"),
        prefix.filePath("share/olvek/guide/index.html"));
    // Outside the build tree the source tree is not read, though it is there.
    EXPECT_EQ(ShippedPathFrom(prefix.filePath("bin"), "guide/other.html", "docs/guide/index.html"),
        QString());
    // The build tree's programs do read it.
    EXPECT_EQ(ShippedPathFrom(QCoreApplication::applicationDirPath(), "guide/other.html",
                  "docs/guide/index.html"),
        UserGuideIndex());
}

} // namespace
