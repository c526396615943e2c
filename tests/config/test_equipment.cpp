// Reading and writing the equipment files, including damaged ones.
#include "config/configfiles.h"
#include "support/workdir.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// The record the reader adds after those of telescope.dat. It has four fields where a full
// telescope record has six, so code that indexes the later fields must allow for it.
const QStringList kNakedEye { "Naked Eye", "E", "1", "0" };

// One case: the content of the category's file, the records expected from it, and the problems
// expected along with them.
struct ReadRow {
    const char* name;
    QString category;
    QByteArray file;
    RecordList records;
    QStringList problemWords; // each must appear in one problem text, in order
    int problemCount;
};

// Compares problems[i] with words[i], so the words must stand in the order in which the problems
// are reported. The loop stops at the end of the shorter list; a missing or extra problem is
// caught by the count and never leads to an index out of range.
void expectProblems(const QStringList& problems, const QStringList& words, int count)
{
    EXPECT_EQ(problems.size(), count) << problems.join('\n').toStdString();
    for (qsizetype i = 0; i < words.size() && i < problems.size(); ++i)
        EXPECT_TRUE(problems[i].contains(words[i]))
            << problems[i].toStdString() << " lacks " << words[i].toStdString();
}

} // namespace

TEST(ReadEquipment, SoundFiles)
{
    // None of these files may give a problem. Empty focal length, magnification or later fields of
    // a telescope are accepted, and so is the older form with four fields, which is not padded.
    // Blank lines are dropped silently, and Naked Eye is there even if the file is empty.
    const ReadRow rows[] = {
        { "two locations", "location", "Home,19.5,47.2,120,1\nHill,-3.25,40,800,-1\n",
            { { "Home", "19.5", "47.2", "120", "1" }, { "Hill", "-3.25", "40", "800", "-1" } }, {},
            0 },
        { "carriage returns dropped, blank and one-field lines skipped", "eyepiece",
            "Plossl 25,25,52\r\n\r\n\nEr,10,68\r\n",
            { { "Plossl 25", "25", "52" }, { "Er", "10", "68" } }, {}, 0 },
        { "last line without line feed", "eyepiece", "a,25,52", { { "a", "25", "52" } }, {}, 0 },
        { "telescope gets Naked Eye last", "telescope", "Dob,L,200,1000,,\n",
            { { "Dob", "L", "200", "1000", "", "" }, kNakedEye }, {}, 0 },
        { "older 4-field telescope kept as it is", "telescope", "Refr,R,80,400\n",
            { { "Refr", "R", "80", "400" }, kNakedEye }, {}, 0 },
        { "fixed-zoom binoculars", "telescope", "Bino,B,50,,10,6.5\n",
            { { "Bino", "B", "50", "", "10", "6.5" }, kNakedEye }, {}, 0 },
        { "empty telescope file", "telescope", "", { kNakedEye }, {}, 0 },
        { "empty location file", "location", "", {}, {}, 0 },
    };
    for (const ReadRow& row : rows) {
        SCOPED_TRACE(row.name);
        TempWorkDir work;
        work.write("config-files/" + row.category + ".dat", row.file);
        const EquipmentList list = ReadEquipment(row.category);
        EXPECT_EQ(list.records, row.records);
        expectProblems(list.problems, row.problemWords, row.problemCount);
        // doRead must return the same records as ReadEquipment, only without the problem list.
        EXPECT_EQ(doRead(row.category), row.records);
    }
}

TEST(ReadEquipment, DamagedFilesNeverCrashAndSayWhatIsWrong)
{
    // A short record is filled with empty fields up to the width of its category, while a long one
    // keeps its extra fields. A wrong count gives one problem: "Dob,L" becomes six fields, and the
    // empty aperture is not reported as well. At full width an empty number is reported, as for
    // "Home,,47.2,120,1". The name "50%2 site" must come through unchanged, which chained
    // QString::arg calls could spoil by filling in its %2. A decimal comma splits its number, so
    // "Er,10,5,68" counts as four fields.
    const ReadRow rows[] = {
        { "location with too few fields is padded", "location", "Home,19.5,47.2\n",
            { { "Home", "19.5", "47.2", "", "" } }, { "location.dat, line 1 (Home): 3 fields" },
            1 },
        { "name holding a placeholder-like text", "location", "50%2 site,19.5,47.2\n",
            { { "50%2 site", "19.5", "47.2", "", "" } },
            { "location.dat, line 1 (50%2 site): 3 fields instead of 5." }, 1 },
        { "location with too many fields is kept", "location", "Home,19.5,47.2,120,1,x\n",
            { { "Home", "19.5", "47.2", "120", "1", "x" } }, { "6 fields instead of 5" }, 1 },
        { "aperture that is not a number", "telescope", "Dob,L,abc,1000,,\n",
            { { "Dob", "L", "abc", "1000", "", "" }, kNakedEye },
            { "\"Aperture diameter(mm)\" is not a number: \"abc\"" }, 1 },
        { "focal length that is not a number", "telescope", "Dob,L,200,1m,,\n",
            { { "Dob", "L", "200", "1m", "", "" }, kNakedEye }, { "\"Focl.(mm)\"" }, 1 },
        { "5-field telescope padded to six", "telescope", "Bino,B,50,,10\n",
            { { "Bino", "B", "50", "", "10", "" }, kNakedEye }, { "5 fields instead of 6" }, 1 },
        { "two-field telescope", "telescope", "Dob,L\n",
            { { "Dob", "L", "", "", "", "" }, kNakedEye }, { "2 fields instead of 6" }, 1 },
        { "one-field line named", "eyepiece", "just a name\nEr,10,68\n", { { "Er", "10", "68" } },
            { "eyepiece.dat, line 1: not a record, ignored: \"just a name\"" }, 1 },
        { "eyepiece field with a decimal comma", "eyepiece", "Er,10,5,68\n",
            { { "Er", "10", "5", "68" } }, { "4 fields instead of 3" }, 1 },
        { "empty numeric location field", "location", "Home,,47.2,120,1\n",
            { { "Home", "", "47.2", "120", "1" } }, { "\"Longitude\" is not a number: \"\"" }, 1 },
    };
    for (const ReadRow& row : rows) {
        SCOPED_TRACE(row.name);
        TempWorkDir work;
        work.write("config-files/" + row.category + ".dat", row.file);
        const EquipmentList list = ReadEquipment(row.category);
        EXPECT_EQ(list.records, row.records);
        expectProblems(list.problems, row.problemWords, row.problemCount);
        // Every field a reader may index is there.
        for (const QStringList& record : list.records) {
            // Naked Eye is left out because its four fields are fewer than the telescope width of
            // six.
            if (record != kNakedEye) {
                EXPECT_GE(record.size(), RecordWidth(row.category));
            }
        }
    }
}

TEST(ReadEquipment, MissingFileAndUnknownCategoryAreReported)
{
    TempWorkDir work;
    // The folder exists but is empty, so it is the file itself that cannot be read.
    QDir().mkdir("config-files");
    const EquipmentList telescopes = ReadEquipment("telescope");
    // Even when telescope.dat cannot be read, the list still offers Naked Eye.
    EXPECT_EQ(telescopes.records, RecordList { kNakedEye });
    ASSERT_EQ(telescopes.problems.size(), 1);
    EXPECT_TRUE(telescopes.problems[0].contains("telescope.dat could not be read"));

    const EquipmentList cameras = ReadEquipment("camera");
    EXPECT_TRUE(cameras.records.isEmpty());
    EXPECT_EQ(cameras.problems.size(), 1);
    EXPECT_FALSE(work.exists("config-files/camera.dat")); // not created by the rewrite

    // An unknown category gives no records and one problem.
    const EquipmentList other = ReadEquipment("mount");
    EXPECT_TRUE(other.records.isEmpty());
    EXPECT_EQ(other.problems.size(), 1);
}

TEST(ReadEquipment, CameraUpgradeRewritesCameraFile)
{
    struct Row {
        const char* name;
        QByteArray file;
        // The content expected in camera.dat after the read, since reading this category can also
        // rewrite its file.
        QByteArray after;
        RecordList records;
        int problemCount;
    };
    // Memory and file can differ after the read. "Cam,ST8,chip" is padded to nine fields in the
    // returned record but stays at three in the file, whereas a record of eight fields gets its
    // ninth in both. The line "leftover" is removed from the file and accounts for the one problem
    // of its row; the blank lines go without a report.
    const Row rows[] = {
        { "8-field record gets an empty ninth field", "ST-8,ST8,KAF-1603ME,K6M,1530,1020,9,9\n",
            "ST-8,ST8,KAF-1603ME,K6M,1530,1020,9,9,\n",
            { { "ST-8", "ST8", "KAF-1603ME", "K6M", "1530", "1020", "9", "9", "" } }, 0 },
        { "9-field records rewritten unchanged", "A,ATI,x,ICY,1392,1040,6.45,6.45,560\n",
            "A,ATI,x,ICY,1392,1040,6.45,6.45,560\n",
            { { "A", "ATI", "x", "ICY", "1392", "1040", "6.45", "6.45", "560" } }, 0 },
        { "blank and one-field lines dropped, carriage returns removed",
            "A,ATI,x,ICY,1392,1040,6.45,6.45,560\r\n\r\nleftover\n\n",
            "A,ATI,x,ICY,1392,1040,6.45,6.45,560\n",
            { { "A", "ATI", "x", "ICY", "1392", "1040", "6.45", "6.45", "560" } }, 1 },
        { "short damaged record kept as it was in the file", "Cam,ST8,chip\n", "Cam,ST8,chip\n",
            { { "Cam", "ST8", "chip", "", "", "", "", "", "" } }, 1 },
        { "empty file stays empty", "", "", {}, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempWorkDir work;
        work.write("config-files/camera.dat", row.file);
        const EquipmentList list = ReadEquipment("camera");
        EXPECT_EQ(list.records, row.records);
        EXPECT_EQ(list.problems.size(), row.problemCount) << list.problems.join('\n').toStdString();
        // Checked after the read, because it is the read that changes the file.
        EXPECT_EQ(work.read("config-files/camera.dat"), row.after);
    }
}

TEST(ReadEquipment, CameraUpgradeOfCheckedInFile)
{
    TempWorkDir work;
    QDir().mkdir("config-files");
    ASSERT_TRUE(
        QFile::copy(testData("config/camera-upgrade/camera.dat"), "config-files/camera.dat"));
    // QFile::copy takes over the permissions of its source, so a copy of a read-only test file has
    // to be made writable before it can be upgraded.
    QFile::setPermissions("config-files/camera.dat", QFile::ReadOwner | QFile::WriteOwner);
    const RecordList records = doRead("camera");
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].size(), 9);
    // The comparison with QString() holds for a null and for an empty string alike. The 560 of the
    // second record shows that a ninth field already present is not overwritten.
    EXPECT_EQ(records[0].last(), QString());
    EXPECT_EQ(records[1].last(), QString("560"));
    QFile expected(testData("config/camera-upgrade/camera-after.dat"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(work.read("config-files/camera.dat"), expected.readAll());
}

TEST(DoWrite, WritesOneLineFeedEndedRecordPerLine)
{
    struct Row {
        const char* name;
        QString category;
        RecordList records;
        QByteArray file;
    };
    const Row rows[] = {
        { "two locations", "location",
            { { "Home", "19.5", "47.2", "120", "1" }, { "Hill", "-3", "40", "800", "-1" } },
            "Home,19.5,47.2,120,1\nHill,-3,40,800,-1\n" },
        { "empty fields kept", "camera", { { "C", "ST8", "chip", "K6M", "1", "1", "9", "9", "" } },
            "C,ST8,chip,K6M,1,1,9,9,\n" },
        { "no records gives an empty file", "eyepiece", {}, "" },
        { "non-ASCII name as UTF-8", "location", { { "Škofja Loka", "14.3", "46.2", "350", "1" } },
            "\xC5\xA0kofja Loka,14.3,46.2,350,1\n" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempWorkDir work;
        // Old content is put there first, so the comparison also shows that a write replaces the
        // file and does not append to it. With no records the file must end up empty.
        work.write("config-files/" + row.category + ".dat", "old,content\n");
        EXPECT_TRUE(doWrite(row.category, row.records));
        EXPECT_EQ(work.read("config-files/" + row.category + ".dat"), row.file);
        if (row.category != "camera") {
            // Only as many records as were written are compared, so that a record added by the
            // reader, such as Naked Eye for telescopes, would not count as a difference.
            EXPECT_EQ(doRead(row.category).mid(0, row.records.size()), row.records);
        }
    }
}

TEST(DoWrite, UnknownCategoryWritesNothing)
{
    TempWorkDir work;
    // With the folder in place, a missing mount.dat means that the category was refused, not that
    // there was nowhere to write.
    QDir().mkdir("config-files");
    QString error;
    EXPECT_FALSE(doWrite("mount", { { "a", "b" } }, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(work.exists("config-files/mount.dat"));
}

TEST(Separators, TypedFieldsWithCommaOrSemicolonAreRefused)
{
    struct Row {
        const char* name;
        QStringList fields;
        // Index of the first field that holds a comma or semicolon, or -1 if there is none. For
        // "Home", "12,5" it is 1.
        int first;
    };
    const Row rows[] = {
        { "clean record", { "Home", "-12.5", "47.2", "120", "1" }, -1 },
        { "decimal comma", { "Home", "12,5", "47.2", "120", "1" }, 1 },
        { "semicolon in a name", { "Dob; big", "L", "200" }, 0 },
        { "later field", { "Atik", "ATI", "thinned TK1024, Tektronik" }, 2 },
        { "empty fields", { "", "", "" }, -1 },
        { "no fields", {}, -1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FirstFieldWithSeparator(row.fields), row.first);
        // Holds only while a row has at most one field with a separator, since any other index
        // must be reported as free of them. A new row with two such fields would fail here. With
        // -1 no index matches, so every field must be free of separators.
        for (qsizetype i = 0; i < row.fields.size(); ++i)
            EXPECT_EQ(HasSeparator(row.fields[i]), i == row.first);
    }
    EXPECT_EQ(SeparatorMessage("Longitude"),
        QString("Field \"Longitude\" must not contain \",\" or \";\"!"));
    // The blank at the end of the label is removed before it is quoted: "GMT + " appears as "GMT
    // +".
    EXPECT_EQ(
        SeparatorMessage("GMT + "), QString("Field \"GMT +\" must not contain \",\" or \";\"!"));
}
