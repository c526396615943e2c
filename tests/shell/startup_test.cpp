/*
 * Runs the startup steps against real files in a temporary working directory. DataCheck and
 * PrepareWorkingTree are judged by the files they leave, the empty string they return and, for the
 * latter, the dialogs recorded. Initialize is judged by the Configuration it reads from a copied
 * sound or damaged set of files. Each test creates its TempWorkDir first, because config-files is
 * looked up relative to the working directory.
 */
#include "shell/startup.h"

#include "support/fakeserver.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Copies the configuration files of tests/data/shell/<set>/ into
// ./config-files/ of the working directory.
void CopyConfiguration(const TempWorkDir& work, const QString& set)
{
    const QDir source(testData("shell/" + set));
    for (const QString& name : source.entryList(QDir::Files)) {
        QFile file(source.filePath(name));
        // ASSERT_TRUE returns from this function alone: after a failed open the calling test is
        // marked as failed but still runs on with the files copied so far.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        work.write("config-files/" + name, file.readAll());
    }
}

TEST(DataCheck, CreatesTheWorkingTreeAndReportsAnExistingConfiguration)
{
    TempWorkDir work;
    PointServicesAtNothing(); // the comet data and element downloads fail at once
    // An empty result is expected although no download can succeed, and the files listed below
    // must exist all the same.
    EXPECT_EQ(DataCheck(), QString());
    for (const char* path : { "comet-data", "config-files/settings.dat",
             "config-files/location.dat", "config-files/telescope.dat", "config-files/eyepiece.dat",
             "config-files/camera.dat", "config-files/CustomElements.dat",
             "config-files/Excluded.dat", "config-files/MagParams.dat",
             "config-files/CometData.dat", "config-files/magmethods.dat" }) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(work.exists(path));
    }
}

TEST(DataCheck, KeepsExistingFiles)
{
    TempWorkDir work;
    CopyConfiguration(work, "sound");
    PointServicesAtNothing();
    // Read before DataCheck runs, so that the comparison shows an existing settings file is kept
    // byte for byte.
    const QByteArray settings = work.read("config-files/settings.dat");
    EXPECT_EQ(DataCheck(), QString());
    EXPECT_EQ(work.read("config-files/settings.dat"), settings);
}

TEST(PrepareWorkingTree, ReportsWhatCouldNotBeCreated)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    // A plain file with the folder's name keeps settings.dat from being created inside it. The
    // failure must show up in one dialog, not in the return value, and comet-data must still be
    // made.
    work.write("config-files", "a file where the folder belongs");
    EXPECT_EQ(PrepareWorkingTree(), QString());
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages[0].type, 1);
    EXPECT_EQ(shown.messages[0].title, "Errors were encountered");
    EXPECT_TRUE(shown.messages[0].informative.contains("settings.dat"))
        << shown.messages[0].informative.toStdString();
    EXPECT_TRUE(work.exists("comet-data"));
}

TEST(PrepareWorkingTree, SilentWhenEverythingIsCreated)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    QDir().mkpath("config-files");
    PointServicesAtNothing();
    // With the services unreachable, an empty CometData.dat already in place must be enough for a
    // run without messages.
    work.write("config-files/CometData.dat", "");
    EXPECT_EQ(PrepareWorkingTree(), QString());
    EXPECT_TRUE(shown.messages.isEmpty());
    EXPECT_TRUE(work.exists("config-files/magmethods.dat"));
}

TEST(Initialize, ReadsObserverDefaultsAndEquipment)
{
    TempWorkDir work;
    CopyConfiguration(work, "sound");
    const Configuration config = Initialize();

    EXPECT_EQ(config.observer, QStringList({ "ABC02", "Bob", "Smith" }));
    // An 11-value defaults line is read as 13 values.
    EXPECT_EQ(config.defaults,
        QStringList({ "5", "2", "1", "60000", "3", "2", "7", "100", "0", "0", "0", "0", "0" }));
    EXPECT_EQ(config.items.value("location").size(), 2);
    const RecordList telescopes = config.items.value("telescope");
    // Stops the test on a wrong size, because last() on an empty list is invalid.
    ASSERT_EQ(telescopes.size(), 4);
    EXPECT_EQ(telescopes.last(), QStringList({ "Naked Eye", "E", "1", "0" }));
    EXPECT_EQ(config.items.value("eyepiece").size(), 2);
    // The 8-field camera gains an empty ninth field; the blank line is dropped.
    const RecordList cameras = config.items.value("camera");
    ASSERT_EQ(cameras.size(), 2);
    EXPECT_EQ(cameras.first().size(), 9);
    EXPECT_EQ(cameras.first().last(), QString());
    EXPECT_TRUE(config.problems.isEmpty()) << config.problems.join('\n').toStdString();
}

TEST(Initialize, DamagedFilesGiveUsableValuesAndProblems)
{
    TempWorkDir work;
    CopyConfiguration(work, "damaged");
    const Configuration config = Initialize();

    // Three fields are required even from damaged files, so that they can be indexed; ItemCheck
    // below must still find the record incomplete.
    ASSERT_EQ(config.observer.size(), 3);
    EXPECT_EQ(config.observer.at(0), "XYZ01");
    EXPECT_EQ(config.defaults.size(), 13);
    EXPECT_FALSE(config.problems.isEmpty());
    // Short records are still there and safe to index.
    ASSERT_EQ(config.items.value("location").size(), 1);
    EXPECT_GE(config.items.value("location").first().size(), 2);
    EXPECT_EQ(config.items.value("telescope").size(), 2);
    // The observer is incomplete: the completeness check asks for it.
    EXPECT_TRUE(
        ItemCheck(config.observer, config.items, "").contains("Fill your ICQ code and name first"));
}

} // namespace
