// settings.dat: reading, the 11-value defaults line, rewriting, damage.
#include "config/configfiles.h"
#include "config/settingsfile.h"
#include "support/workdir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QStringList kPlaceholders { "ICQxx", "first name", "second name" };
// The 11 values of a new file, followed by the two zeros that ReadSettings adds for the check
// states.
const QStringList kDefaults13 { "5", "2", "1", "60000", "3", "2", "7", "100", "0", "0", "0", "0",
    "0" };
// An empty line splits into one empty field, not into an empty list, and this is how a selection
// line without a selection reads.
const QStringList kNone { QString() };

// The file has six lines, but the last one has no line feed, which several tests below depend on.
QByteArray newFile()
{
    QFile file(testData("config/first-start/settings.dat"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

TEST(SettingsRead, ReadsOnlyLinesEndedByALineFeed)
{
    struct Row {
        const char* name;
        QByteArray file;
        QList<QStringList> lines;
    };
    // A line counts only once its line feed is there, so a new file gives five records and "A;B;C"
    // alone gives none. Separators are counted, not texts: a line of four semicolons reads as five
    // empty fields.
    const Row rows[] = {
        { "new file: the sixth line is not read", newFile(),
            { kPlaceholders, { "5", "2", "1", "60000", "3", "2", "7", "100", "0", "0", "0" },
                { "", "", "", "", "" }, { "", "", "", "", "", "" }, { "", "", "" } } },
        { "rewritten file", "A;B;C\n1;2\n\n\n\n\n",
            { { "A", "B", "C" }, { "1", "2" }, kNone, kNone, kNone, kNone } },
        { "carriage returns at line ends", "A;B;C\r\n1;2\r\n",
            { { "A", "B", "C" }, { "1", "2" } } },
        { "no line feed at all", "A;B;C", {} },
        { "empty file", "", {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempWorkDir work;
        work.write("config-files/settings.dat", row.file);
        EXPECT_EQ(SettingsRead(), row.lines);
    }
    // A missing file reads like an empty one, as no lines. Only the problem texts of ReadSettings
    // tell the two cases apart.
    TempWorkDir none;
    EXPECT_TRUE(SettingsRead().isEmpty());
}

TEST(ReadSettings, NewFileIsSoundAndGetsThirteenDefaults)
{
    TempWorkDir work;
    work.write("config-files/settings.dat", newFile());
    const SettingsData data = ReadSettings();
    EXPECT_TRUE(data.problems.isEmpty()) << data.problems.join('\n').toStdString();
    EXPECT_EQ(data.observer, kPlaceholders);
    EXPECT_EQ(data.defaults, kDefaults13);
    // The placeholder selection lines of a new file read as records of empty
    // fields; the sixth line has no line feed and reads as no selection.
    const QList<QStringList> selection { { "", "", "", "", "" }, { "", "", "", "", "", "" },
        { "", "", "" }, kNone };
    EXPECT_EQ(data.selection, selection);
    // The defaults of a new file stay at 11 values; the step to 13 is made on reading, not in the
    // file.
    EXPECT_EQ(NewFileDefaults().size(), 11);
}

TEST(ReadSettings, DefaultsLine)
{
    struct Row {
        const char* name;
        QByteArray line;
        QStringList defaults;
        int problems;
    };
    // A bad value is replaced singly and the rest of the line is kept: radius x becomes 3 and
    // correction index 6 becomes 0. Each replacement adds one problem, so check states 1 and yes
    // give two, but a wrong count gives one in total. The first three values are kept unchecked,
    // so an empty line, read as one empty field, keeps that field as its first value and takes the
    // others from the defaults.
    const Row rows[] = {
        { "11 values get 0 and 0", "5;2;1;60000;3;2;7;100;0;0;0", kDefaults13, 0 },
        { "13 values kept", "9;8;7;50000;4;3;6;80;2.5;3;5;2;2",
            { "9", "8", "7", "50000", "4", "3", "6", "80", "2.5", "3", "5", "2", "2" }, 0 },
        { "reserved values are not checked", "x;;y;60000;3;2;7;100;0;0;0;0;0",
            { "x", "", "y", "60000", "3", "2", "7", "100", "0", "0", "0", "0", "0" }, 0 },
        { "9 values: the rest from a new file", "5;2;1;50000;3;2;7;100;1",
            { "5", "2", "1", "50000", "3", "2", "7", "100", "1", "0", "0", "0", "0" }, 1 },
        { "14 values: the extra one dropped", "5;2;1;60000;3;2;7;100;0;0;0;0;0;9", kDefaults13, 1 },
        { "radius that is not a number", "5;2;1;60000;x;2;7;100;0;0;0;0;0", kDefaults13, 1 },
        { "correction index out of range", "5;2;1;60000;3;2;7;100;0;6;0;0;0", kDefaults13, 1 },
        { "filter index not whole", "5;2;1;60000;3;2;7;100;0;0;1.5;0;0", kDefaults13, 1 },
        { "check state other than 0 or 2", "5;2;1;60000;3;2;7;100;0;0;0;1;yes", kDefaults13, 2 },
        { "empty line", "",
            { "", "2", "1", "60000", "3", "2", "7", "100", "0", "0", "0", "0", "0" }, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempWorkDir work;
        // The tested line is placed in a file with six line feeds, so that missing lines do not
        // add to the number of problems.
        work.write("config-files/settings.dat", "A;B;C\n" + row.line + "\n\n\n\n\n");
        const SettingsData data = ReadSettings();
        EXPECT_EQ(data.defaults, row.defaults);
        EXPECT_EQ(data.problems.size(), row.problems) << data.problems.join('\n').toStdString();
    }
}

TEST(ReadSettings, DamagedFileNeverCrashesAndSaysWhatIsWrong)
{
    struct Row {
        const char* name;
        bool exists;
        QByteArray file;
        QStringList observer;
        QList<QStringList> selection;
        // One fragment for each expected problem, in the order of the report; an empty list means
        // a sound file.
        QStringList problemWords;
    };
    const QList<QStringList> none { kNone, kNone, kNone, kNone };
    // A missing or short file gives one problem for the file, not one more for each absent line.
    // Short records are padded with empty fields and reported, except for the older forms: a
    // telescope with four fields stays as it is and a camera with eight gets a ninth, both without
    // a problem. The last row ends right after its fifth line feed and is reported, whereas a new
    // file has text after its fifth and is not.
    const Row rows[] = {
        { "missing file", false, "", kPlaceholders, none, { "could not be read" } },
        { "empty file", true, "", kPlaceholders, none, { "0 of its 6 lines" } },
        { "observer line only", true, "A;B;C\n", { "A", "B", "C" }, none, { "1 of its 6 lines" } },
        { "two fields of the observer", true, "A;B\n5;2;1;60000;3;2;7;100;0;0;0\n\n\n\n\n",
            { "A", "B", "" }, none, { "line 1: the observer record has 2 fields" } },
        { "four fields of the observer", true, "A;B;C;D\n5;2;1;60000;3;2;7;100;0;0;0\n\n\n\n\n",
            { "A", "B", "C" }, none, { "4 fields instead of 3" } },
        { "short selected location padded", true,
            "A;B;C\n5;2;1;60000;3;2;7;100;0;0;0\nHome;19.5\n\n\n\n", { "A", "B", "C" },
            { { "Home", "19.5", "", "", "" }, kNone, kNone, kNone },
            { "line 3: the selected location has 2 fields instead of 5" } },
        { "older telescope and camera forms are sound", true,
            "A;B;C\n5;2;1;60000;3;2;7;100;0;0;0\n\nRefr;R;80;400\n\nC;ST8;c;K6M;1;1;9;9\n",
            { "A", "B", "C" },
            { kNone, { "Refr", "R", "80", "400" }, kNone,
                { "C", "ST8", "c", "K6M", "1", "1", "9", "9", "" } },
            {} },
        { "five lines of a rewritten file", true, "A;B;C\n5;2;1;60000;3;2;7;100;0;0;0\n\n\n\n",
            { "A", "B", "C" }, none, { "5 of its 6 lines" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempWorkDir work;
        if (row.exists)
            work.write("config-files/settings.dat", row.file);
        const SettingsData data = ReadSettings();
        EXPECT_EQ(data.observer, row.observer);
        // The defaults have 13 values in every row, even where the defaults line is absent, so
        // they can be read by position.
        EXPECT_EQ(data.defaults.size(), 13);
        EXPECT_EQ(data.selection, row.selection);
        // A different number of problems ends the test, as the loop below reads both lists with
        // the same index.
        ASSERT_EQ(data.problems.size(), row.problemWords.size())
            << data.problems.join('\n').toStdString();
        for (qsizetype i = 0; i < row.problemWords.size(); ++i)
            EXPECT_TRUE(data.problems[i].contains(row.problemWords[i]))
                << data.problems[i].toStdString();
    }
}

TEST(SettingsUpdate, WritesSixLineFeedEndedLines)
{
    TempWorkDir work;
    work.write("config-files/settings.dat", newFile());
    // Six lists stand for the six lines. An empty list becomes an empty line, and the empty last
    // fields of the telescope keep their separators, so "Dob;L;200;1000;;" still has six fields.
    const QList<QStringList> settings { { "XYZ01", "Ann", "Lee" }, kDefaults13,
        { "Home", "19.5", "47.2", "120", "1" }, { "Dob", "L", "200", "1000", "", "" }, {}, {} };
    ASSERT_TRUE(SettingsUpdate(settings));
    EXPECT_EQ(work.read("config-files/settings.dat"),
        QByteArray("XYZ01;Ann;Lee\n5;2;1;60000;3;2;7;100;0;0;0;0;0\nHome;19.5;47.2;120;1\n"
                   "Dob;L;200;1000;;\n\n\n"));
    const QList<QStringList> back = SettingsRead();
    ASSERT_EQ(back.size(), 6);
    EXPECT_EQ(back[4], kNone); // an empty selection reads back as one empty field
    // What SettingsUpdate writes must pass the checks made on reading, including the one for six
    // complete lines.
    const SettingsData data = ReadSettings();
    EXPECT_TRUE(data.problems.isEmpty()) << data.problems.join('\n').toStdString();
}

TEST(SettingsWriteHead, ReplacesLinesOneAndTwoOnly)
{
    struct Row {
        const char* name;
        QByteArray before;
        QByteArray after;
    };
    // Whatever follows the second line is kept byte for byte, including a last line without a line
    // feed. The old defaults line may have any number of values, such as the three in the first
    // row, since it is replaced whole. Files with fewer than two lines grow to two.
    const Row rows[] = {
        { "rewritten file", "ICQxx;first name;second name\n5;2;1\nHome;1;2;3;4\nT;L;1;2;;\n;;\nC\n",
            "XYZ01;Ann;Lee\n5;2;1;60000;3;2;7;100;0;3;0;0;2\nHome;1;2;3;4\nT;L;1;2;;\n;;\nC\n" },
        { "new file keeps its missing final line feed", newFile(),
            "XYZ01;Ann;Lee\n5;2;1;60000;3;2;7;100;0;3;0;0;2\n;;;;\n;;;;;\n;;\n;;;;;;;;" },
        { "one line: the defaults line still ends with a line feed", "old\n",
            "XYZ01;Ann;Lee\n5;2;1;60000;3;2;7;100;0;3;0;0;2\n" },
        { "empty file", "", "XYZ01;Ann;Lee\n5;2;1;60000;3;2;7;100;0;3;0;0;2\n" },
    };
    const QStringList defaults { "5", "2", "1", "60000", "3", "2", "7", "100", "0", "3", "0", "0",
        "2" };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempWorkDir work;
        work.write("config-files/settings.dat", row.before);
        ASSERT_TRUE(SettingsWriteHead({ "XYZ01", "Ann", "Lee" }, defaults));
        EXPECT_EQ(work.read("config-files/settings.dat"), row.after);
        // SettingsRead skips a line without a line feed, so reading the defaults back also proves
        // that the second line was ended properly.
        const QList<QStringList> lines = SettingsRead();
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[1], defaults);
    }
}
