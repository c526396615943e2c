// Creation of the working tree at the first start and its survival at later
// starts.
#include "config/configfiles.h"
#include "config/solversettings.h"
#include "support/fakeserver.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The open check does not stop the run, as ASSERT_TRUE cannot be used in a function that returns a
// value. If the reference file is missing, the test is marked as failed and readAll yields an
// empty array.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

struct ExpectedFile {
    const char* name;
    QByteArray content;
};

} // namespace

TEST(FileCheck, FirstStartCreatesEveryFileWithItsExactBytes)
{
    // The working directory must be in place before filecheck runs, because the QDir checks below
    // use relative paths and have to meet the same tree that work reads.
    TempWorkDir work;
    ScriptedDialogs shown;
    QStringList problems;
    // An empty argument comes back as "all" when config-files did not exist yet. Once that folder
    // is there the argument comes back unchanged, even if files in it are missing, as the later
    // tests show.
    EXPECT_EQ(filecheck(QString(), &problems), QString("all"));
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    EXPECT_TRUE(QDir("comet-data").exists());

    const ExpectedFile expected[] = {
        { "settings.dat", fileBytes(testData("config/first-start/settings.dat")) },
        { "location.dat", "" },
        { "telescope.dat", "" },
        { "eyepiece.dat", "" },
        { "camera.dat", "" },
        { "CustomElements.dat", "" },
        { "Excluded.dat", "" },
        { "MagParams.dat", "" },
        // The data server cannot be reached in a test: the file stays empty.
        { "CometData.dat", "" },
        { "magmethods.dat", fileBytes(testData("config/first-start/magmethods.dat")) },
    };
    // These two files are not in the table above: solver.dat is compared with the text the program
    // itself generates, and services.dat is checked by name alone in the directory listing.
    QStringList names { "services.dat", "solver.dat" };
    EXPECT_EQ(work.read("config-files/solver.dat"), DefaultSolverSettingsText().toUtf8());
    for (const ExpectedFile& file : expected) {
        SCOPED_TRACE(file.name);
        const QString relative = QString("config-files/") + file.name;
        // A missing file ends the test here, so the comparison below is not made with a file that
        // is not there.
        ASSERT_TRUE(work.exists(relative));
        EXPECT_EQ(work.read(relative), file.content);
        names << file.name;
    }
    // Both lists have to be in the same order for the comparison, which then fails on a surplus
    // file as well as on a missing one.
    names.sort();
    EXPECT_EQ(QDir("config-files").entryList(QDir::Files, QDir::Name), names);
    // The two texts of a new configuration have no final line feed.
    EXPECT_FALSE(work.read("config-files/settings.dat").endsWith('\n'));
    EXPECT_FALSE(work.read("config-files/magmethods.dat").endsWith('\n'));
}

TEST(FileCheck, LaterStartKeepsEveryFileAndReturnsItsArgument)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    filecheck();
    // The contents differ from those of a first start. CometData.dat is empty but present, which
    // must not count as missing, and Excluded.dat ends without a line feed, which must not be
    // added.
    const QList<std::pair<QString, QByteArray>> userFiles = {
        { "config-files/settings.dat", "XYZ01;Ann;Lee\n1;2;3\n" },
        { "config-files/location.dat", "Home,19.5,47.2,120,1\n" },
        { "config-files/magmethods.dat", "mine:V,J,AQ\n" },
        { "config-files/CometData.dat", "" },
        { "config-files/Excluded.dat", "ABC01,\nDEF02" },
    };
    for (const auto& [path, content] : userFiles)
        work.write(path, content);

    struct Row {
        const char* name;
        QString argument;
    };
    const Row rows[]
        = { { "empty argument", QString() }, { "argument passed on", "all" }, { "any text", "x" } };
    // The three calls run on the same tree, so the user's bytes have to survive repeated starts.
    // Here "all" comes back because it was passed in, not because files were created.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(filecheck(row.argument), row.argument);
        for (const auto& [path, content] : userFiles)
            EXPECT_EQ(work.read(path), content) << path.toStdString();
    }
}

TEST(FileCheck, MissingFilesAreCreatedBesideExistingOnes)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    work.write("config-files/telescope.dat", "Dob,L,200,1000,,\n");
    EXPECT_EQ(filecheck(), QString());
    EXPECT_TRUE(QDir("comet-data").exists());
    EXPECT_EQ(work.read("config-files/telescope.dat"), QByteArray("Dob,L,200,1000,,\n"));
    EXPECT_EQ(work.read("config-files/settings.dat"),
        fileBytes(testData("config/first-start/settings.dat")));
    EXPECT_TRUE(work.exists("config-files/camera.dat"));
}

TEST(FileCheck, UnwritableConfigurationFolderIsReportedNotFatal)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    // A plain file with the folder's name keeps the folder from being created. The empty argument
    // then comes back instead of "all", and the failure shows up in the problems list.
    work.write("config-files", "a plain file where the folder should be");
    QStringList problems;
    EXPECT_EQ(filecheck(QString(), &problems), QString());
    EXPECT_FALSE(problems.isEmpty());
}

TEST(CheckName, CreatesOnlyMissingFiles)
{
    struct Row {
        const char* name;
        QByteArray before; // empty: no file
        // This flag, not the content of before, decides whether a file is written first: the
        // fourth row has an empty before and still starts with a file.
        bool exists;
        QString text;
        QByteArray after;
    };
    const Row rows[] = {
        { "new file with text", "", false, "a\nb", "a\nb" },
        { "new empty file", "", false, QString(), "" },
        { "existing file untouched", "old\n", true, "new", "old\n" },
        { "existing empty file untouched", "", true, "new", "" },
        { "existing file untouched by the download marker", "data\n", true, "cometdata", "data\n" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own directory, or the f.dat of one row would already exist for the
        // next.
        TempWorkDir work;
        if (row.exists)
            work.write("f.dat", row.before);
        // The result is true both when the file is created and when an existing one is left alone,
        // so only the bytes tell the two apart.
        EXPECT_TRUE(checkname("f.dat", row.text));
        EXPECT_EQ(work.read("f.dat"), row.after);
    }
}

TEST(CheckName, FailedCometDataDownloadLeavesAnEmptyFileThatIsKept)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    // checkname does not create folders, as the last test shows, so the folder has to be made
    // first.
    QDir().mkdir("config-files");
    // This has to come before the first checkname, whose text "cometdata" asks for a download
    // instead of being written to the file.
    PointServicesAtNothing();
    EXPECT_TRUE(checkname("config-files/CometData.dat", "cometdata"));
    EXPECT_TRUE(work.exists("config-files/CometData.dat"));
    EXPECT_EQ(work.read("config-files/CometData.dat"), QByteArray());
    // The file exists now, so a later start does not ask again.
    EXPECT_TRUE(checkname("config-files/CometData.dat", "cometdata"));
    EXPECT_EQ(work.read("config-files/CometData.dat"), QByteArray());
}

TEST(CheckName, FileInMissingFolderIsReported)
{
    TempWorkDir work;
    EXPECT_FALSE(checkname("nowhere/f.dat", "x"));
    EXPECT_FALSE(checkname("nowhere/g.dat", "cometdata"));
}
