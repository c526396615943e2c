// The observation journal file: entries written and read back whole, the
// schema upgraded from its first version, newer, damaged and foreign files
// refused and left as they were, a full file reported with its reason.
#include "journal/journal.h"
#include "observation/personalfile.h"
#include "support/workdir.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The file is closed when f goes out of scope, so all bytes are on disk before a journal opens it.
// A failed ASSERT leaves this helper and not the calling test.
void putBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(data), data.size());
}

// Most of the numbers and texts are derived from the arguments, so stars swapped or mixed up on
// the way through the file no longer compare equal. For ra 10.1 the designation is "10.1,-12.5"
// and the identity "30.3,77.25".
JournalStar star(const QString& flag, double value, double mag, const QString& alt, double ra)
{
    JournalStar s;
    s.ref.flag = flag;
    s.ref.value = value;
    s.ref.mag = mag;
    s.ref.bv = QStringLiteral("0.6");
    s.ref.alt = alt;
    s.ref.designation = QStringLiteral("%1,%2").arg(ra).arg(-12.5);
    s.ref.source = QStringLiteral("APASS V mag");
    s.ref.identity = QStringLiteral("%1,%2").arg(ra * 3).arg(77.25);
    s.ra = ra;
    s.de = -12.5;
    s.catalogue = QStringLiteral("APASS V mag");
    s.flux = 12345.678 + value;
    s.sky = 101.5;
    s.aperture = 12;
    return s;
}

// A CCD entry with every field set, numbers that do not round nicely, and
// one NaN (the star without a measurement).
JournalEntry sampleCcd()
{
    JournalEntry e;
    e.kind = kKindCcd;
    e.program = QStringLiteral("OLVEK - test");
    e.written = QStringLiteral("2026-01-02T03:04:05.678Z");
    e.comet = QStringLiteral("2P");
    e.cometName = QStringLiteral("2P/Encke");
    e.elementLine = QStringLiteral("    2P         2023 10 22.5281  0.3395890 ...");
    e.date = QStringLiteral("2024/09/15");
    e.time = QStringLiteral("00:10");
    e.siteName = QStringLiteral("Dark site");
    e.siteLon = 14.123456789;
    e.siteLat = -33.1;
    e.siteElev = 1234.5;
    e.observer = { "NOV01", "Ivan", "Novak" };
    e.telescope = { "Scope", "L", "400", "4000", "", "" };
    e.camera = { "RATCam", "ATK", "CCD42-40", "E2V", "1024", "1024", "27", "27", "658" };
    e.method = QStringLiteral("V");
    e.band = QStringLiteral("V");
    e.magSource = QStringLiteral("AQ");
    e.extinction = QStringLiteral("Winter");
    e.cometAlt = 32.17;
    e.delta = 0.123;
    e.r = 0.987;
    e.phase = 101.23456789;
    e.moonAlt = -20.1;
    e.moonIllum = 0.33;
    e.sunAlt = -40.5;
    e.coma = QStringLiteral("2.71");
    e.tail = QStringLiteral("0.2");
    e.pa = QStringLiteral("245.0");
    // A line break, quotes and a semicolon in one text, which would come back changed if the value
    // were pasted into a statement or split on the way.
    e.comment = QStringLiteral("Thin cirrus,\n\"quoted\" ; semicolon");
    e.exptime = QStringLiteral("100.0");
    e.frames = QStringLiteral("1");
    e.corrections = 5;
    e.binning = 2;
    e.pixelDeg = 0.000077777777777;
    e.afrhoLimitKm = 60000;
    e.cometX = 526.81;
    e.cometY = 386.12;
    e.aperture = 12;
    // Keyed by aperture radius in pixels. One of the three points has its flag set, so a flag lost
    // in storage is noticed.
    e.growth[4] = { 14.123456789, false };
    e.growth[6] = { 13.9, false };
    e.growth[12] = { 13.5, true };
    e.stars = { star("c", -9.8765, 0, "32.17", 10.1), star("o", -10.25, 13.6, "31.99", 10.2),
        star("x", -9.5, 14.0, "nan", 10.3) };
    // Together with the altitude text "nan" this makes the third star one without a usable
    // measurement, which has to be stored and read back as such.
    e.stars[2].flux = kNoValue;
    e.m1 = 12.3456789012345;
    e.slope = -0.0123;
    e.spread = 0.0456;
    e.afrho = { AfrhoRow { "2P", 2460568.50694, 0.987, 0.123, 101.23, "V", 1234.9, 56.78, 1.2 },
        AfrhoRow { "2P", 2460568.50694, 0.987, 0.123, 101.23, "V", 2469.8, 60.1, 1.3 } };
    // Ends with its own line break, as a record does when it is appended to the personal file.
    e.icq = QStringLiteral("    2P      2024 09 15.01  C 12.3 AQ 40.0L 10A        2.7       "
                           "     ICQ XX NOV01;Comet Alt.:32.2\n");
    e.readable = QStringLiteral("summary\nlines");
    e.imagePath = QStringLiteral("/data/frames/lt.fits");
    e.imageSize = 4204800;
    e.imageModified = QStringLiteral("2012-03-12T22:01:00Z");
    e.wcsSource = QStringLiteral("FITS header");
    return e;
}

// A NaN is unequal even to itself, so plain equality would fail on a missing number that came back
// correctly.
bool sameNumber(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Field by field, numbers bit for bit (NaN equal to NaN).
void expectSame(const JournalEntry& a, const JournalEntry& b)
{
    // The id is left out because the journal assigns it on writing; callers check it themselves.
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.program, b.program);
    EXPECT_EQ(a.written, b.written);
    EXPECT_EQ(a.comet, b.comet);
    EXPECT_EQ(a.cometName, b.cometName);
    EXPECT_EQ(a.elementLine, b.elementLine);
    EXPECT_EQ(a.date, b.date);
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.siteName, b.siteName);
    EXPECT_EQ(a.observer, b.observer);
    EXPECT_EQ(a.telescope, b.telescope);
    EXPECT_EQ(a.eyepiece, b.eyepiece);
    EXPECT_EQ(a.camera, b.camera);
    EXPECT_EQ(a.method, b.method);
    EXPECT_EQ(a.band, b.band);
    EXPECT_EQ(a.magSource, b.magSource);
    EXPECT_EQ(a.extinction, b.extinction);
    EXPECT_EQ(a.obsType, b.obsType);
    EXPECT_EQ(a.chartCatalogue, b.chartCatalogue);
    // The explicit pair at the front gives the list its type, which the bare braces after it need.
    // A new number in JournalEntry has to be added here, or its loss in the file would go unseen.
    for (auto [x, y] :
        { std::pair { a.siteLon, b.siteLon }, { a.siteLat, b.siteLat }, { a.siteElev, b.siteElev },
            { a.cometAlt, b.cometAlt }, { a.delta, b.delta }, { a.r, b.r }, { a.phase, b.phase },
            { a.moonAlt, b.moonAlt }, { a.moonIllum, b.moonIllum }, { a.sunAlt, b.sunAlt },
            { a.pixelDeg, b.pixelDeg }, { a.afrhoLimitKm, b.afrhoLimitKm }, { a.cometX, b.cometX },
            { a.cometY, b.cometY }, { a.m1, b.m1 }, { a.slope, b.slope }, { a.spread, b.spread } })
        EXPECT_TRUE(sameNumber(x, y)) << x << " vs " << y;
    EXPECT_EQ(a.coma, b.coma);
    EXPECT_EQ(a.dc, b.dc);
    EXPECT_EQ(a.tail, b.tail);
    EXPECT_EQ(a.pa, b.pa);
    EXPECT_EQ(a.comment, b.comment);
    EXPECT_EQ(a.exptime, b.exptime);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.corrections, b.corrections);
    EXPECT_EQ(a.binning, b.binning);
    EXPECT_EQ(a.aperture, b.aperture);
    // With equal sizes, finding each radius of a in b is enough to show that b has no others.
    ASSERT_EQ(a.growth.size(), b.growth.size());
    for (const auto& [radius, p] : a.growth) {
        ASSERT_TRUE(b.growth.count(radius));
        EXPECT_EQ(p.magnitude, b.growth.at(radius).magnitude);
        EXPECT_EQ(p.flag, b.growth.at(radius).flag);
    }
    // Uses the comparison of JournalStar itself, under which the kNoValue flux of the third sample
    // star must equal the one read back.
    EXPECT_TRUE(a.stars == b.stars);
    ASSERT_EQ(a.afrho.size(), b.afrho.size());
    // Compared through their text form, so the rows agree to the digits that text carries.
    for (qsizetype i = 0; i < a.afrho.size(); ++i)
        EXPECT_EQ(AfrhoRowText(a.afrho[i]), AfrhoRowText(b.afrho[i]));
    EXPECT_EQ(a.icq, b.icq);
    EXPECT_EQ(a.readable, b.readable);
    EXPECT_EQ(a.imagePath, b.imagePath);
    EXPECT_EQ(a.imageSize, b.imageSize);
    EXPECT_EQ(a.imageModified, b.imageModified);
    EXPECT_EQ(a.wcsSource, b.wcsSource);
    EXPECT_EQ(a.submitted, b.submitted);
    EXPECT_EQ(a.derivedFrom, b.derivedFrom);
}

// A file made by the first schema version: its step alone, and two entries
// inserted with the columns that version had.
void writeFirstVersion(const QString& path)
{
    {
        // The inner block ends the life of db and the query before removeDatabase is called; Qt
        // warns and leaves queries unusable if a connection is removed while still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "v1");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // Set outside the transaction, because SQLite does not switch to or from WAL inside one.
        ASSERT_TRUE(q.exec("PRAGMA journal_mode=WAL"));
        ASSERT_TRUE(db.transaction());
        // Takes the statements of the first step from the program itself, so the file has the
        // tables an upgrade starts from.
        for (const QString& sql : JournalSchemaStep(1))
            ASSERT_TRUE(q.exec(sql)) << qPrintable(sql);
        // The version number lives in the file header, where opening the journal finds it and sees
        // that later steps are still to be run.
        ASSERT_TRUE(q.exec("PRAGMA user_version = 1"));
        // One entry of each kind, with one submitted and one not, so the upgrade can be seen to
        // keep the flags apart. Columns left out stay at their defaults, as in an entry with
        // little filled in.
        ASSERT_TRUE(q.exec("INSERT INTO entry (id, written, kind, program, comet, obs_date, "
                           "obs_time, method, extinction, m1, icq, submitted) VALUES "
                           "(1, '2025-01-01T00:00:00Z', 'visual', 'OLVEK - v0.76', 'C/2020 F3', "
                           "'2020/07/20', '20:30', 'Morris', 'Winter', 4.25, 'line one', 1), "
                           "(2, '2025-01-02T00:00:00Z', 'ccd', 'OLVEK - v0.76', '2P', "
                           "'2024/09/15', '00:10', 'V', 'No Extinction', 12.5, 'line two', 0)"));
        ASSERT_TRUE(q.exec("INSERT INTO star (entry_id, seq, flag, value, mag, alt) VALUES "
                           "(1, 0, 'o', -2, 3.5, '20.5'), (1, 1, 'o', 1, 4.6, '21.5'), "
                           "(2, 0, 'c', -9.5, 0, '30')"));
        // Without a column list the values go by position, which ties this line to the column
        // order of the first version.
        ASSERT_TRUE(q.exec("INSERT INTO growth VALUES (2, 4, 14.1, 0), (2, 8, 13.4, 0)"));
        ASSERT_TRUE(q.exec("INSERT INTO afrho (entry_id, seq, comet, band, radius_km, afrho) "
                           "VALUES (2, 0, '2P', 'V', 1000, 55.5)"));
        ASSERT_TRUE(db.commit());
        // Closing the last connection moves the write-ahead log into the main file.
        db.close();
    }
    QSqlDatabase::removeDatabase("v1");
}

} // namespace

TEST(Journal, EntryComesBackWhole)
{
    TempWorkDir work;
    // The visual entry starts from the CCD sample and drops camera, growth curve, afrho rows and
    // image. It fills eyepiece, chart and dc instead, so between the two entries both the filled
    // and the empty state of these fields are tried.
    JournalEntry visual = sampleCcd();
    visual.kind = kKindVisual;
    visual.camera.clear();
    visual.eyepiece = { "Plossl 26", "26", "52" };
    visual.growth.clear();
    visual.afrho.clear();
    visual.obsType = "Positive";
    visual.chartCatalogue = "TYC-2";
    visual.dc = "5/";
    visual.imageSize = -1;
    visual.imagePath.clear();
    visual.imageModified.clear();
    for (const JournalEntry& e : { sampleCcd(), visual }) {
        Journal journal;
        const auto id = journal.write(e);
        ASSERT_TRUE(id) << qPrintable(journal.error());
        // A second journal object reads what the first wrote while that one is still open, so the
        // values come from the file and not from memory.
        Journal again;
        const auto back = again.read(*id);
        ASSERT_TRUE(back) << qPrintable(again.error());
        EXPECT_EQ(back->id, *id);
        expectSame(e, *back);
    }
    EXPECT_TRUE(QFileInfo::exists("comet-data/journal.sqlite"));
    Journal journal;
    const QList<JournalSummary> list = journal.list();
    // Both entries went into one file although each was written by its own object, and the list
    // has them in the order of writing.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].kind, "ccd");
    EXPECT_EQ(list[1].kind, "visual");
    // Compared exactly: all digits of 12.3456789012345 must survive, not just those shown in a
    // table.
    EXPECT_EQ(list[0].m1, sampleCcd().m1);
    EXPECT_FALSE(list[0].submitted);
}

TEST(Journal, MarkSubmittedAndReReductionLink)
{
    TempWorkDir work;
    Journal journal;
    const auto first = journal.write(sampleCcd());
    ASSERT_TRUE(first);
    JournalEntry derived = sampleCcd();
    // The link is the plain id of the older entry, which therefore has to be written first to have
    // one.
    derived.derivedFrom = *first;
    const auto second = journal.write(derived);
    ASSERT_TRUE(second);
    ASSERT_TRUE(journal.markSubmitted(*first));
    // An update that meets no row is no error to SQLite, so the journal has to notice the unknown
    // id itself and name it.
    EXPECT_FALSE(journal.markSubmitted(999));
    EXPECT_NE(journal.error().indexOf("no entry 999"), -1);
    const QList<JournalSummary> list = journal.list();
    ASSERT_EQ(list.size(), 2);
    EXPECT_TRUE(list[0].submitted);
    // The derived entry is a copy of the first in all but the link, yet the mark must stay on the
    // one asked for.
    EXPECT_FALSE(list[1].submitted);
    EXPECT_EQ(list[1].derivedFrom, *first);
    EXPECT_EQ(journal.read(*second)->derivedFrom, *first);
}

TEST(Journal, FirstSchemaVersionIsUpgradedKeepingEveryEntry)
{
    TempWorkDir work;
    // SQLite creates a missing database file but not the folder around it.
    QDir().mkpath("comet-data");
    writeFirstVersion("comet-data/journal.sqlite");
    Journal journal;
    ASSERT_TRUE(journal.open()) << qPrintable(journal.error());
    // The version found is the one before the upgrade, so it is still 1 after a successful open.
    EXPECT_EQ(journal.foundVersion(), 1);
    const QList<JournalSummary> list = journal.list();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].comet, "C/2020 F3");
    EXPECT_TRUE(list[0].submitted);
    EXPECT_EQ(list[1].m1, 12.5);
    const auto visual = journal.read(1);
    ASSERT_TRUE(visual);
    ASSERT_EQ(visual->stars.size(), 2);
    EXPECT_EQ(visual->stars[1].ref.mag, 4.6);
    // The first version had no such column; entries from that time read as 0, derived from none.
    EXPECT_EQ(visual->derivedFrom, 0);
    const auto ccd = journal.read(2);
    ASSERT_TRUE(ccd);
    // The rows of the side tables must still hang on their entry: two growth points and one afrho
    // row for entry 2, two stars for entry 1.
    EXPECT_EQ(ccd->growth.size(), 2u);
    ASSERT_EQ(ccd->afrho.size(), 1);
    EXPECT_EQ(ccd->afrho[0].afrho, 55.5);
    // The upgraded file takes new entries with the new column.
    JournalEntry derived = sampleCcd();
    derived.derivedFrom = 2;
    const auto id = journal.write(derived);
    ASSERT_TRUE(id) << qPrintable(journal.error());
    // Numbering goes on after the two old entries, so the upgrade has not renumbered or dropped
    // them.
    EXPECT_EQ(*id, 3);
    EXPECT_EQ(journal.read(3)->derivedFrom, 2);

    // Opened again: nothing more to upgrade.
    Journal again;
    ASSERT_TRUE(again.open());
    // The version is now the current one, which shows that the first open wrote the new number
    // into the file.
    EXPECT_EQ(again.foundVersion(), JournalSchemaVersion());
    EXPECT_EQ(again.count(), 3);
}

TEST(Journal, NewerSchemaIsRefusedUntouched)
{
    TempWorkDir work;
    {
        // The block closes the journal, so the plain connection below works on a complete file
        // with nobody else holding it.
        Journal journal;
        ASSERT_TRUE(journal.write(sampleCcd()));
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "newer");
        db.setDatabaseName("comet-data/journal.sqlite");
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // Five above the present version, so the file stays a newer one when the next schema step
        // is added.
        ASSERT_TRUE(q.exec(QString("PRAGMA user_version = %1").arg(JournalSchemaVersion() + 5)));
        db.close();
    }
    QSqlDatabase::removeDatabase("newer");
    // Taken after the plain connection is gone, so that its own closing writes are not blamed on
    // the journal.
    const QByteArray before = FileBytes("comet-data/journal.sqlite");
    const QDateTime modified = QFileInfo("comet-data/journal.sqlite").lastModified();
    Journal journal;
    EXPECT_FALSE(journal.open());
    EXPECT_NE(journal.error().indexOf("newer version"), -1) << qPrintable(journal.error());
    // Both calls need an open journal, so they too must fail and may not create a new file over
    // the refused one.
    EXPECT_FALSE(journal.write(sampleCcd()));
    EXPECT_FALSE(journal.markSubmitted(1));
    EXPECT_EQ(FileBytes("comet-data/journal.sqlite"), before);
    // Catches a rewrite that puts the same bytes back, which the comparison above would let
    // through.
    EXPECT_EQ(QFileInfo("comet-data/journal.sqlite").lastModified(), modified);
    const QString text = JournalProblemText(journal);
    EXPECT_NE(text.indexOf("./comet-data/journal.sqlite"), -1) << qPrintable(text);
    // The user is told the version that was found, not the one the program knows.
    EXPECT_NE(text.indexOf(QString("schema %1").arg(JournalSchemaVersion() + 5)), -1);
}

// Damage of several kinds: each is reported as damage and the file keeps
// its bytes through an open and a write.
TEST(Journal, DamagedFileIsReportedAndNotOverwritten)
{
    // Takes the bytes of a good journal file, returns the damaged ones, and names a word the error
    // must contain.
    struct Damage {
        const char* name;
        std::function<QByteArray(QByteArray)> apply;
        const char* reason;
    };
    // The cases reach ever deeper. The first two fail at the file header. The scrambled one leaves
    // the first two pages whole, as page index 2 begins at byte 8192, so the header alone does not
    // give it away. The last ends inside a page: 40960 bytes would be cut to 20580, 100 past the
    // fifth page of 4096.
    const Damage cases[] = {
        { "garbage", [](QByteArray) { return QByteArray("this is no database\n").repeated(300); },
            "damaged" },
        { "header overwritten",
            [](QByteArray b) {
                // The first 16 bytes of an SQLite file are its fixed signature; without it the
                // rest is not taken for a database.
                b.replace(0, 16, QByteArray(16, 'x'));
                return b;
            },
            "damaged" },
        { "pages scrambled",
            [](QByteArray b) {
                // Every page after the first two: its b-tree header trodden on.
                for (qsizetype page = 2; page * 4096 < b.size(); ++page)
                    b.replace(page * 4096, 24, QByteArray(24, '\x7f'));
                return b;
            },
            "damaged" },
        { "cut short", [](QByteArray b) { return b.left(b.size() / 2 + 100); }, "damaged" },
    };
    for (const Damage& d : cases) {
        TempWorkDir work;
        {
            Journal journal;
            // Forty entries make the file long enough to have pages beyond the first two, which
            // the later cases need.
            for (int i = 0; i < 40; ++i)
                ASSERT_TRUE(journal.write(sampleCcd()));
        }
        // With the log gone, all content is in the main file. A log left behind could put good
        // pages back over the damage and hide it.
        ASSERT_FALSE(QFileInfo::exists("comet-data/journal.sqlite-wal")) << d.name;
        const QByteArray damaged = d.apply(FileBytes("comet-data/journal.sqlite"));
        putBytes("comet-data/journal.sqlite", damaged);
        Journal journal;
        EXPECT_FALSE(journal.open()) << d.name;
        EXPECT_NE(journal.error().indexOf(d.reason), -1)
            << d.name << ": " << qPrintable(journal.error());
        // A write after the failed open must not start a fresh journal in place of the damaged
        // one, which may still hold entries worth rescuing.
        EXPECT_FALSE(journal.write(sampleCcd())) << d.name;
        EXPECT_EQ(FileBytes("comet-data/journal.sqlite"), damaged) << d.name;
    }
}

TEST(Journal, ForeignDatabaseAndReadOnlyFileAreRefused)
{
    TempWorkDir work;
    QDir().mkpath("comet-data");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName("comet-data/journal.sqlite");
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // A sound database with a table of its own: it opens without an error, so it must be told
        // from a journal by its contents.
        ASSERT_TRUE(q.exec("CREATE TABLE notes (t TEXT)"));
        db.close();
    }
    QSqlDatabase::removeDatabase("foreign");
    const QByteArray before = FileBytes("comet-data/journal.sqlite");
    Journal journal;
    EXPECT_FALSE(journal.open());
    EXPECT_NE(journal.error().indexOf("not an observation journal"), -1);
    EXPECT_EQ(FileBytes("comet-data/journal.sqlite"), before);

    if (geteuid() != 0) { // root writes whatever the permissions say
        // The foreign file has to go first, or the fresh journal would be refused as well.
        QFile::remove("comet-data/journal.sqlite");
        {
            Journal fresh;
            ASSERT_TRUE(fresh.write(sampleCcd()));
        }
        // Done after the journal is closed, since a change of permissions does not touch a file
        // already open for writing.
        QFile::setPermissions("comet-data/journal.sqlite", QFile::ReadOwner);
        Journal readOnly;
        EXPECT_FALSE(readOnly.open());
        EXPECT_NE(readOnly.error().indexOf("read-only"), -1);
    }
}

// A full disk, as SQLite meets it when the file may not grow: the write is
// refused with the reason, the entries before it stay, and the personal
// file is appended as always.
TEST(Journal, FullDiskNamesTheReasonAndLeavesThePersonalFile)
{
    TempWorkDir work;
    Journal journal;
    ASSERT_TRUE(journal.write(sampleCcd()));
    // The limit is set to the present size, so the next write that needs another page fails as on
    // a full disk. It belongs to this connection, which is why the same journal object is used to
    // the end.
    ASSERT_TRUE(journal.setPageLimit(journal.pageCount()));
    JournalEntry big = sampleCcd();
    // With 203 stars the entry is too large for the free space left in the existing pages.
    for (int i = 0; i < 200; ++i)
        big.stars << big.stars[1];
    EXPECT_FALSE(journal.write(big));
    EXPECT_NE(journal.error().indexOf("full"), -1) << qPrintable(journal.error());
    const QString text = JournalProblemText(journal);
    EXPECT_NE(text.indexOf("./comet-data/journal.sqlite"), -1);
    EXPECT_NE(text.indexOf("database or disk is full"), -1) << qPrintable(text);
    // The entry and its stars are stored together or not at all, so no half of the big one is left
    // to be counted.
    EXPECT_EQ(journal.count(), 1);

    const AppendResult appended = AppendPersonal("NOV01", sampleCcd().icq);
    ASSERT_TRUE(appended.ok()) << qPrintable(appended.error);
    // The personal file did not exist before, so it must hold exactly this one record; the trouble
    // in the journal has not kept it from being written.
    EXPECT_EQ(FileBytes("NOV01.txt"), sampleCcd().icq.toUtf8());
}
