// Local observation files: names, reading, the merge of downloaded lines
// with its duplicate rule and message, and the user's exclusion and
// correction lists.
#include "records/obsfiles.h"

#include "ephemeris/datetext.h"
#include "printers.h"
#include "records/icqcode.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace {

QByteArray dataFile(const char* name)
{
    QFile file(testData(QStringLiteral("records/") + QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// A real record file as downloaded lines (each with its line break).
QStringList download(const char* name)
{
    // SplitLines takes the line breaks off, so one is put back on each line to match the form in
    // which loadcobscomet returns them.
    QStringList lines;
    for (const QString& line : SplitLines(QString::fromUtf8(dataFile(name))))
        lines.append(line + u'\n');
    return lines;
}

// Builds one C/2020 F3 record in which only observer code, time and magnitude vary. Two records
// with the same code and time have the same signature whatever their magnitude, and the merge
// tests use this to make replacements.
QString record(const char* obscode, const char* time, double mag)
{
    icqcode r;
    r.comet = QStringLiteral("C/2020 F3");
    r.date = QStringLiteral("2020/07/10");
    r.time = QString::fromLatin1(time);
    r.mag = mag;
    r.apert = 50;
    r.ttype = QStringLiteral("B");
    r.zoom = 10;
    r.coma = 4;
    r.method = QStringLiteral("S");
    r.obscode = QString::fromLatin1(obscode);
    r.obsnote.clear();
    return r.build_line().record;
}

TEST(ObsFiles, FileNamesWithoutSlashesAndBlanks)
{
    // Slashes, backslashes and blanks are taken out and dots stay. With no separator left,
    // "../../etc/passwd" becomes a single file name inside comet-data.
    const struct {
        const char* designation;
        const char* path;
    } rows[] = {
        { "C/2020 F3", "./comet-data/C2020F3.dat" },
        { "2P", "./comet-data/2P.dat" },
        { "73P-B", "./comet-data/73P-B.dat" },
        { "../../etc/passwd", "./comet-data/....etcpasswd.dat" },
        { "..\\..\\x", "./comet-data/....x.dat" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(cfile(QString::fromLatin1(row.designation)), QString::fromLatin1(row.path));
}

TEST(ObsFiles, LocalFileLinesWithLineBreaks)
{
    TempWorkDir work;
    // A missing file gives no value at all, which a caller can tell from an empty list.
    EXPECT_FALSE(ObsFileUpdate("local", "C/2020 F3", {}).has_value());
    work.write("comet-data/C2020F3.dat", "line one\r\nline two\n");
    const auto lines = ObsFileUpdate("local", "C/2020 F3", {});
    ASSERT_TRUE(lines.has_value());
    // CRLF and LF files give the same lines, each ending in a plain "\n".
    EXPECT_EQ(*lines, (QStringList { "line one\n", "line two\n" }));
    // The file exists by now, so it is the source name "remote" that gives no value.
    EXPECT_FALSE(ObsFileUpdate("remote", "C/2020 F3", {}).has_value());
}

// One real download and the counts its merge must give. For Hale-Bopp, 2240 - 2209 = 31 lines have
// no magnitude, and 2209 - 2183 = 26 more go by the duplicate rule.
struct RealMerge {
    const char* name;
    const char* file;
    const char* designation;
    const char* localFile;
    int lines; // lines in the download
    int observations; // of those, lines with a magnitude
    int kept; // distinct observations after the duplicate rule
};

class RealMergeTable : public ::testing::TestWithParam<RealMerge> {
protected:
    TempWorkDir work;
    ScriptedDialogs shown;
};

TEST_P(RealMergeTable, SameDownloadTwiceLeavesTheFileUnchanged)
{
    const RealMerge& c = GetParam();
    const QStringList lines = download(c.file);
    ASSERT_EQ(lines.size(), c.lines);
    const MergeResult first = MergeObservations(c.designation, lines);
    ASSERT_TRUE(first.written) << first.error.toStdString();
    // newLines counts observations before duplicates are removed, so for Hale-Bopp it is 2209 and
    // not 2183.
    EXPECT_EQ(first.newLines, c.observations);
    EXPECT_EQ(first.kept, c.kept);
    // Only lines without a magnitude count as dropped, 31 for Hale-Bopp. The 26 duplicates are not
    // among them.
    EXPECT_EQ(first.dropped, c.lines - c.observations);
    const QByteArray once = work.read(c.localFile);
    // The second merge meets its own result as the stored file. Any change of order, spacing or
    // line breaks would show in the byte comparison that follows.
    const MergeResult second = MergeObservations(c.designation, lines);
    ASSERT_TRUE(second.written);
    EXPECT_EQ(work.read(c.localFile), once);
    EXPECT_EQ(second.kept, c.kept);
    // The same texts again replace nothing: no backup.
    EXPECT_EQ(second.replaced, 0);
    EXPECT_FALSE(work.exists(QString::fromLatin1(c.localFile) + ".bak"));
    // Every kept line is one of the downloaded lines, unchanged.
    const QStringList stored = SplitLines(QString::fromUtf8(once));
    EXPECT_EQ(stored.size(), c.kept);
    // Stored lines have their break removed, so they are looked up with either kind of line break.
    for (const QString& line : stored)
        EXPECT_TRUE(lines.contains(line + u'\n') || lines.contains(line + QStringLiteral("\r\n")));
    ASSERT_EQ(shown.messages.size(), 2);
    EXPECT_EQ(shown.messages[1].type, 2);
    EXPECT_EQ(shown.messages[1].title, QStringLiteral("Magnitude data loaded"));
    // The first number is what this download held, not what was new to the file: the second merge
    // reports the same figures although it changed nothing.
    EXPECT_EQ(shown.messages[1].message,
        QStringLiteral("There was totaly %1 observations found, total number of observations are "
                       "%2 after duplicates removed.")
            .arg(c.observations)
            .arg(c.kept));
}

INSTANTIATE_TEST_SUITE_P(Records, RealMergeTable,
    ::testing::Values(RealMerge { "neowise_cobs", "C2020F3_NEOWISE_COBS_export_2020-07-10.dat",
                          "C/2020 F3", "comet-data/C2020F3.dat", 203, 203, 203 },
        RealMerge { "hale_bopp_icq", "C1995O1_HaleBopp_ICQ_GreeneWithBiver.txt", "C/1995 O1",
            "comet-data/C1995O1.dat", 2240, 2209, 2183 }),
    [](const auto& info) { return std::string(info.param.name); });

class Merge : public ::testing::Test {
protected:
    TempWorkDir work;
    ScriptedDialogs shown;
};

TEST_F(Merge, DuplicateRuleAndOrder)
{
    const QString a = record("AAA01", "01:00", 5.0);
    const QString b = record("BBB01", "01:00", 5.0);
    const QString aLater = record("AAA01", "02:00", 5.0);
    // Same signature as `a`, another magnitude: the new line replaces it.
    const QString aRevised = record("AAA01", "01:00", 5.3);
    // The file starts with a and b. The download brings a revised a, a later record by the same
    // observer, a blank line and a header, and one of its records has no line break.
    work.write("comet-data/C2020F3.dat", (a + '\n' + b + '\n').toUtf8());
    const MergeResult merged
        = MergeObservations("C/2020 F3", { aRevised + '\n', aLater, "\n", "header text\n" });
    ASSERT_TRUE(merged.written);
    // New lines go first in the order given, then the stored lines that nothing replaced: a gives
    // way to aRevised, and b moves to the end.
    EXPECT_EQ(QString::fromUtf8(work.read("comet-data/C2020F3.dat")),
        aRevised + '\n' + aLater + '\n' + b + '\n');
    EXPECT_EQ(merged.newLines, 2);
    EXPECT_EQ(merged.kept, 3);
    // The header text counts as dropped, the blank line does not.
    EXPECT_EQ(merged.dropped, 1);
}

// A request that failed gives no lines, an MPC selection left empty none
// either: the stored file is not rewritten at all, byte for byte, even where
// a rewrite would drop its duplicates and its lines without a magnitude.
TEST_F(Merge, NothingNewLeavesTheFileByteForByte)
{
    const QByteArray stored = dataFile("C1995O1_HaleBopp_ICQ_GreeneWithBiver.txt");
    work.write("comet-data/C1995O1.dat", stored);
    // Both ways of having nothing new are tried: no lines at all, and lines without an observation
    // among them.
    for (const QStringList& lines : { QStringList {}, QStringList { "\n", "# header\n" } }) {
        const MergeResult merged = MergeObservations("C/1995 O1", lines);
        EXPECT_FALSE(merged.written);
        EXPECT_TRUE(merged.error.isEmpty());
        EXPECT_EQ(merged.newLines, 0);
        // The duplicate rule is not applied to a file that stays as it is, so this is 2209 and not
        // the 2183 of a real merge.
        EXPECT_EQ(merged.kept, 2209); // the observation lines stored
        EXPECT_EQ(work.read("comet-data/C1995O1.dat"), stored);
        EXPECT_FALSE(work.exists("comet-data/C1995O1.dat.bak"));
    }
    // The summary message still appears for each merge, even though nothing was written.
    ASSERT_EQ(shown.messages.size(), 2);
    EXPECT_EQ(shown.messages[1].message,
        QStringLiteral("There was totaly 0 observations found, total number of observations are "
                       "2209 after duplicates removed."));
}

// A new line with the signature of a stored one and another text replaces
// it: the file as it was goes to the backup beside it first (one
// generation), and the message says how many stored lines were replaced.
TEST_F(Merge, ReplacedStoredLinesGoToTheBackupAndAreCounted)
{
    const QString a = record("AAA01", "01:00", 5.0);
    const QString b = record("BBB01", "01:00", 5.0);
    const QString aRevised = record("AAA01", "01:00", 5.3);
    const QByteArray before = (a + '\n' + b + '\n').toUtf8();
    work.write("comet-data/C2020F3.dat", before);
    // An existing backup is overwritten, so after the merge it holds the file as it was just
    // before.
    work.write("comet-data/C2020F3.dat.bak", "an older generation\n");
    const MergeResult merged = MergeObservations("C/2020 F3", { aRevised });
    ASSERT_TRUE(merged.written) << merged.error.toStdString();
    EXPECT_EQ(merged.replaced, 1);
    EXPECT_EQ(merged.backup, QStringLiteral("./comet-data/C2020F3.dat.bak"));
    EXPECT_EQ(work.read("comet-data/C2020F3.dat"), (aRevised + '\n' + b + '\n').toUtf8());
    EXPECT_EQ(work.read("comet-data/C2020F3.dat.bak"), before);
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages[0].title, QStringLiteral("Magnitude data loaded"));
    // The sentence about replaced lines is added only when there are some. The message in
    // RealMergeTable, where nothing is replaced, ends after "removed."
    EXPECT_EQ(shown.messages[0].message,
        QStringLiteral("There was totaly 1 observations found, total number of observations are "
                       "2 after duplicates removed. 1 stored lines were replaced; the previous "
                       "file is kept as ./comet-data/C2020F3.dat.bak."));
}

// A backup that cannot be written stops the merge: the file stays as it was.
TEST_F(Merge, UnwritableBackupKeepsTheFile)
{
    const QByteArray before = (record("AAA01", "01:00", 5.0) + '\n').toUtf8();
    work.write("comet-data/C2020F3.dat", before);
    QDir().mkpath(QStringLiteral("comet-data/C2020F3.dat.bak")); // a folder in its place
    // The new record has the signature of the stored one and another magnitude, so it would
    // replace it and a backup is needed before writing.
    const MergeResult merged = MergeObservations("C/2020 F3", { record("AAA01", "01:00", 5.3) });
    EXPECT_FALSE(merged.written);
    EXPECT_TRUE(merged.error.contains(QStringLiteral("backup"))) << merged.error.toStdString();
    EXPECT_EQ(work.read("comet-data/C2020F3.dat"), before);
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages[0].title, QStringLiteral("Errors were encountered"));
}

// The real Hale-Bopp file merged with a download of itself: stored lines
// without a magnitude (coma and tail estimates alone) stay, and every
// stored line is either in the new file or, when lines were replaced, in
// the backup, which is the old file byte for byte.
TEST_F(Merge, RealFileLosesNoStoredLineWithoutABackup)
{
    const QByteArray stored = dataFile("C1995O1_HaleBopp_ICQ_GreeneWithBiver.txt");
    work.write("comet-data/C1995O1.dat", stored);
    const MergeResult merged
        = MergeObservations("C/1995 O1", download("C1995O1_HaleBopp_ICQ_GreeneWithBiver.txt"));
    ASSERT_TRUE(merged.written) << merged.error.toStdString();
    const QStringList now = SplitLines(QString::fromUtf8(work.read("comet-data/C1995O1.dat")));
    // A set makes looking up each of the 2240 stored lines quick.
    const QSet<QString> kept(now.cbegin(), now.cend());
    int withoutMagnitude = 0, missing = 0;
    for (const QString& line : SplitLines(QString::fromUtf8(stored))) {
        withoutMagnitude += !HasMagnitude(line);
        // A stored line counts as missing only if its exact text is gone. A duplicate with the
        // same text is still found, so the count can be at most 2209 - 2183 = 26.
        missing += !kept.contains(line);
    }
    EXPECT_EQ(withoutMagnitude, 31);
    // The duplicate rule leaves 2183 observations, and the 31 stored lines without a magnitude are
    // carried over, 2214 lines in all.
    EXPECT_EQ(now.size(), 2183 + 31);
    EXPECT_GT(missing, 0); // stored lines that equal-signature lines replaced
    // The count of replaced lines must equal the number of texts that really went from the file.
    // These can then be found only in the backup.
    EXPECT_EQ(merged.replaced, missing);
    EXPECT_EQ(work.read("comet-data/C1995O1.dat.bak"), stored);
}

TEST_F(Merge, StoredLinesWithoutAMagnitudeAreKept)
{
    const QString a = record("AAA01", "01:00", 5.0);
    QString comaOnly = record("AAA01", "02:00", 5.0);
    // Blanking the text in place keeps the record's length, so the later columns do not move.
    comaOnly.replace(25, 8, QStringLiteral("        ")); // method, magnitude, reference blank
    ASSERT_FALSE(HasMagnitude(comaOnly));
    const QString b = record("BBB01", "01:00", 5.0);
    work.write("comet-data/C2020F3.dat", (a + '\n' + comaOnly + '\n').toUtf8());
    // The false argument turns the summary message off.
    const MergeResult merged = MergeObservations("C/2020 F3", { b }, false);
    ASSERT_TRUE(merged.written);
    EXPECT_EQ(merged.replaced, 0);
    // The new line goes in front of the stored ones, and the line without a magnitude is kept as
    // it was.
    EXPECT_EQ(QString::fromUtf8(work.read("comet-data/C2020F3.dat")),
        b + '\n' + a + '\n' + comaOnly + '\n');
    EXPECT_FALSE(work.exists("comet-data/C2020F3.dat.bak"));
}

TEST_F(Merge, SignatureIgnoresHowNumbersAreWritten)
{
    const QString line = record("AAA01", "01:00", 5.0);
    QString respaced = line;
    respaced.replace(49, 5, QStringLiteral("4    ")); // coma " 4.0 " written as "4    "
    // Two signatures without a value would compare equal as well, so the next check makes sure
    // that there is one.
    ASSERT_EQ(ObservationSignature(line), ObservationSignature(respaced));
    ASSERT_TRUE(ObservationSignature(line).has_value());
    // 01:00 is 0.0417 of a day and is stored as .04, which is 57.6 minutes. The signature keeps
    // whole minutes, so it reads 00:57:00.
    EXPECT_TRUE(ObservationSignature(line)->contains(QStringLiteral("2020-07-10 00:57:00")));
}

// The signature reads the same columns as decode_icq.
TEST(ObservationSignature, BuiltFromTheDecodedFields)
{
    // Counts the lines really compared, so that the test cannot pass by skipping them.
    int compared = 0;
    for (const char* file : { "C2020F3_NEOWISE_COBS_export_2020-07-10.dat",
             "C1995O1_HaleBopp_ICQ_GreeneWithBiver.txt" })
        for (const QString& line : download(file)) {
            icqcode r;
            // A line that decode_icq rejects must have no signature either, so both agree on what
            // an observation is.
            if (!r.decode_icq(line)) {
                EXPECT_FALSE(ObservationSignature(line).has_value());
                continue;
            }
            // A blank aperture counts as zero.
            const double aperture = r.apertText.trimmed().isEmpty() ? 0.0 : r.apertText.toDouble();
            // Numbers go in multiplied by 10000 and rounded to whole numbers, so a coma written
            // "4" or "4.0" gives 40000 either way. The magnitude is left out, which lets a
            // corrected magnitude replace the old line.
            const QString expected = QStringList { r.comet, r.obscode, ObservationInstant(r.date),
                r.ttype, QString::number(std::llround(aperture * 10000)), r.method,
                QString::number(std::llround(r.get_zoom() * 10000)),
                QString::number(std::llround(r.get_coma() * 10000)) }
                                         .join(u' ');
            EXPECT_EQ(ObservationSignature(line), expected);
            ++compared;
        }
    // This is 2412 lines. The 31 Hale-Bopp lines without a magnitude are the ones skipped above.
    EXPECT_EQ(compared, 203 + 2209);
}

TEST(ObservationInstant, SameDateTimeAsTimecvt)
{
    // Runs through each hundredth of a day on four dates, among them a leap day and the last day
    // of a year, and expects the same text as from timecvt. Hundredths are padded to two digits,
    // so 5 is written .05.
    for (const char* day : { "2020/07/10", "2024/02/29", "2023/12/31", "1995/01/01" })
        for (int hundredths = 0; hundredths < 100; ++hundredths) {
            const QString date = QStringLiteral("%1.%2")
                                     .arg(QString::fromLatin1(day))
                                     .arg(hundredths, 2, 10, QChar(u'0'));
            SCOPED_TRACE(date.toStdString());
            EXPECT_EQ(ObservationInstant(date),
                timecvt(date).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        }
    // Texts outside the usual form go through timecvt or stay as they are.
    EXPECT_EQ(ObservationInstant("2012/12/32.00"), QStringLiteral("2012-12-31 23:59:59"));
    // A day past the end of its month becomes the last second of that month, and the fraction .50
    // has no effect.
    EXPECT_EQ(ObservationInstant("2023/02/29.50"), QStringLiteral("2023-02-28 23:59:59"));
    // Month and day may be padded with blanks, and .25 of a day is six hours.
    EXPECT_EQ(ObservationInstant("2012/ 4/ 3.25"), QStringLiteral("2012-04-03 06:00:00"));
    // A date that cannot be read is returned unchanged.
    EXPECT_EQ(ObservationInstant("20x2/04/03.25"), QStringLiteral("20x2/04/03.25"));
}

TEST_F(Merge, UnreadableComaAbandonsAndKeepsTheFile)
{
    const QByteArray before = (record("AAA01", "01:00", 5.0) + '\n').toUtf8();
    work.write("comet-data/C2020F3.dat", before);
    QString bad = record("BBB01", "01:00", 5.0);
    // The five characters of the coma are replaced by text that is not a number. The line still
    // has its magnitude, so it is taken as an observation and fails only when the signature is
    // built.
    bad.replace(49, 5, QStringLiteral(" 4.x "));
    const MergeResult merged = MergeObservations("C/2020 F3", { bad });
    EXPECT_FALSE(merged.written);
    EXPECT_FALSE(merged.error.isEmpty());
    EXPECT_EQ(work.read("comet-data/C2020F3.dat"), before);
    // Here the failure is handed back in the result alone. Failures to read or write the file also
    // open a dialog, as the next two tests show.
    EXPECT_TRUE(shown.messages.isEmpty());
}

TEST_F(Merge, UnwritableFolderIsReported)
{
    // A plain file with the folder's name keeps the folder from being created, and the merge must
    // leave that file as it is.
    work.write("comet-data", "a file where the folder should be");
    const MergeResult merged = MergeObservations("2P", { record("AAA01", "01:00", 5.0) });
    EXPECT_FALSE(merged.written);
    EXPECT_TRUE(merged.error.contains(QStringLiteral("could not be written")));
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages[0].title, QStringLiteral("Errors were encountered"));
    EXPECT_EQ(work.read("comet-data"), "a file where the folder should be");
}

TEST_F(Merge, UnreadableFileIsReportedAndKept)
{
    QDir().mkpath(QStringLiteral("comet-data/C2020F3.dat")); // a folder where the file should be
    const MergeResult merged = MergeObservations("C/2020 F3", { record("AAA01", "01:00", 5.0) });
    EXPECT_FALSE(merged.written);
    // Something that exists but cannot be read is an error. Treated like a missing file, it would
    // count as empty, and the merge would go on to write over it.
    EXPECT_TRUE(merged.error.contains(QStringLiteral("could not be read")));
    EXPECT_TRUE(QFileInfo(QStringLiteral("comet-data/C2020F3.dat")).isDir());
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages[0].type, 1);
    EXPECT_EQ(shown.messages[0].title, QStringLiteral("Errors were encountered"));
}

TEST_F(Merge, MissingFolderIsCreated)
{
    // In contrast to the blocked folder above, a folder that is simply missing is made by the
    // merge.
    const MergeResult merged = MergeObservations("2P", { record("AAA01", "01:00", 5.0) }, false);
    EXPECT_TRUE(merged.written);
    EXPECT_TRUE(work.exists("comet-data/2P.dat"));
    EXPECT_TRUE(shown.messages.isEmpty());
}

TEST(Exclude, CodesWithBlanksAndLineBreaksStillMatch)
{
    TempWorkDir work;
    // Each observer has a flag, 1 for included and 0 for excluded. Some codes are padded with
    // blanks to five characters, as they stand in a record.
    const QList<QPair<QString, int>> observers
        = { { "KUSab", 1 }, { "BOR  ", 1 }, { "NAV02", 1 }, { "MIC  ", 0 }, { "PARac", 1 } };
    // A missing file excludes nobody.
    EXPECT_EQ(exclude(observers), observers);
    // Blanks, tabs and line breaks inside a code are ignored, so "KUS ab" matches "KUSab" and
    // "B\tOR" matches "BOR  ". Empty entries between commas and the code "unknown" match nobody.
    work.write("config-files/Excluded.dat", "KUS ab,\r\n B\tOR ,,\n MIC,\nunknown,");
    // KUSab and BOR change to 0, MIC was 0 already and stays so, and the two observers not in the
    // list keep their 1. The order does not change.
    const QList<QPair<QString, int>> expected
        = { { "KUSab", 0 }, { "BOR  ", 0 }, { "NAV02", 1 }, { "MIC  ", 0 }, { "PARac", 1 } };
    EXPECT_EQ(exclude(observers), expected);
}

TEST(PersonalCoef, LinesAndOddLines)
{
    TempWorkDir work;
    EXPECT_TRUE(LoadPersonalCoef().isEmpty());
    // In "BOR=-0.25=first try" the value ends at the second equals sign and the rest is a note.
    // Blanks around a number, as in "ABC01= 0.4 ", do no harm.
    work.write("config-files/Personal-coef.txt",
        "ABC01=0.3\n"
        "BOR=-0.25=first try\r\n"
        "\n"
        "no equals sign\n"
        "=0.5\n"
        "XYZ01=abc\n"
        "ABC01= 0.4 \n"
        "KAC02=\n");
    QStringList ignored;
    const QMap<QString, double> coef = LoadPersonalCoef(&ignored);
    EXPECT_EQ(coef.value("ABC01"), 0.4); // a later line replaces an earlier one
    EXPECT_EQ(coef.value("BOR"), -0.25);
    EXPECT_EQ(coef.value("BOR  "), -0.25); // as in columns 76-80 of a record
    // contains is needed here, since value would return 0.0 for a missing code just as for a
    // stored zero.
    EXPECT_FALSE(coef.contains("XYZ01"));
    EXPECT_FALSE(coef.contains("KAC02"));
    // The three entries are ABC01, BOR and the padded "BOR  ", so a short code can be looked up in
    // either form.
    EXPECT_EQ(coef.size(), 3);
    // Lines that cannot be used come back in file order, and the blank line is skipped without
    // being listed.
    EXPECT_EQ(ignored, (QStringList { "no equals sign", "=0.5", "XYZ01=abc", "KAC02=" }));
}

} // namespace
