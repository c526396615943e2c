// The folder the program works in: the folder it was started in when that
// holds ./config-files/, otherwise the per-user folder.
#include "shell/workfolder.h"
#include "support/scopedenv.h"
#include "support/workdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Canonical(const QString& path)
{
    // Links are resolved, so one folder compares equal however it was reached, such as through a
    // temporary directory that is itself a link. A path that does not exist gives an empty string.
    return QFileInfo(path).canonicalFilePath();
}

TEST(WorkFolder, AFolderWithConfigFilesIsKept)
{
    QTemporaryDir data;
    ScopedEnv xdg("XDG_DATA_HOME", data.path());
    TempWorkDir work;
    // The relative path is created in the folder that TempWorkDir made current, so this has to
    // come after work.
    QDir().mkpath("config-files");

    const WorkFolder folder = EnterWorkFolder();

    EXPECT_FALSE(folder.perUser);
    EXPECT_TRUE(folder.error.isEmpty());
    EXPECT_EQ(Canonical(folder.path), Canonical(work.path()));
    EXPECT_EQ(Canonical(QDir::currentPath()), Canonical(work.path()));
    // Keeping the start folder must not create the per-user one as a side effect.
    EXPECT_FALSE(QFileInfo::exists(data.filePath("olvek")));
}

TEST(WorkFolder, AnyOtherFolderGivesWayToThePerUserFolder)
{
    QTemporaryDir data;
    ScopedEnv xdg("XDG_DATA_HOME", data.path());
    TempWorkDir work;
    work.write("notes.txt", "not a working directory");

    const WorkFolder folder = EnterWorkFolder();

    EXPECT_TRUE(folder.perUser);
    EXPECT_TRUE(folder.error.isEmpty());
    EXPECT_EQ(PerUserFolder(), data.filePath("olvek"));
    EXPECT_TRUE(QFileInfo(data.filePath("olvek")).isDir());
    EXPECT_EQ(Canonical(folder.path), Canonical(data.filePath("olvek")));
    // The path in the result and the current folder of the process are checked apart, since
    // returning a path does not prove that the program moved there.
    EXPECT_EQ(Canonical(QDir::currentPath()), Canonical(data.filePath("olvek")));
    // Nothing is created in the folder the program was started in.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList { "notes.txt" });
}

TEST(WorkFolder, ThePerUserFolderKeepsWhatItHolds)
{
    QTemporaryDir data;
    ScopedEnv xdg("XDG_DATA_HOME", data.path());
    QDir(data.path()).mkpath("olvek/config-files");
    QFile settings(data.filePath("olvek/config-files/settings.dat"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("ABC02;Bob;Smith\n");
    // Closing writes out the buffered text; the file is opened again below while this object still
    // exists.
    settings.close();
    TempWorkDir work;

    const WorkFolder folder = EnterWorkFolder();

    EXPECT_TRUE(folder.perUser);
    // Opened by its relative name, so the read succeeds only if the current folder is now the
    // per-user one and its old contents were left alone.
    QFile again("config-files/settings.dat");
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), "ABC02;Bob;Smith\n");
}

TEST(WorkFolder, WithoutXdgDataHomeTheFolderIsBelowHome)
{
    QTemporaryDir home;
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv homeVar("HOME", home.path());
    TempWorkDir work;

    const WorkFolder folder = EnterWorkFolder();

    EXPECT_TRUE(folder.perUser);
    EXPECT_EQ(PerUserFolder(), home.filePath(".local/share/olvek"));
    EXPECT_EQ(Canonical(QDir::currentPath()), Canonical(home.filePath(".local/share/olvek")));
}

// A relative XDG_DATA_HOME is to be ignored; without HOME there is no
// per-user folder and the program stays where it was started.
TEST(WorkFolder, ARelativeXdgDataHomeIsIgnored)
{
    QTemporaryDir home;
    ScopedEnv xdg("XDG_DATA_HOME", QString("relative/data"));
    ScopedEnv homeVar("HOME", home.path());
    // Had the relative path been used, the result would end in relative/data/olvek.
    EXPECT_EQ(PerUserFolder(), home.filePath(".local/share/olvek"));
}

TEST(WorkFolder, WithoutHomeThereIsNoPerUserFolder)
{
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv homeVar("HOME", std::nullopt);
    TempWorkDir work;
    // Qt compares a null and an empty QString as equal, so either would pass here.
    EXPECT_EQ(PerUserFolder(), QString());
    const WorkFolder folder = EnterWorkFolder();
    EXPECT_FALSE(folder.perUser);
    EXPECT_EQ(folder.error, "No per-user data folder is known (HOME is not set).");
    EXPECT_EQ(Canonical(QDir::currentPath()), Canonical(work.path()));
    EXPECT_FALSE(work.exists("config-files"));
}

TEST(WorkFolder, APerUserFolderThatCannotBeMadeLeavesTheStartFolder)
{
    TempWorkDir work;
    // A plain file where a parent folder is needed makes the creation fail even for root, which a
    // folder without write permission would not.
    work.write("blocked", "a file where the data folder would be");
    ScopedEnv xdg("XDG_DATA_HOME", work.path() + "/blocked");

    const WorkFolder folder = EnterWorkFolder();

    EXPECT_FALSE(folder.perUser);
    EXPECT_EQ(folder.error, "The folder " + work.path() + "/blocked/olvek could not be created.");
    EXPECT_EQ(Canonical(QDir::currentPath()), Canonical(work.path()));
}

} // namespace
