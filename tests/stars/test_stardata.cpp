/*
 * Runs the star lookup from a FITS header to the finished selection, with a fake server in place
 * of VizieR. The header gives the centre and the field, the field gives the search box, and the
 * stars come from local zone files if a complete copy exists, otherwise from the server; positions
 * are then turned into pixels and stars filtered by frame and magnitude limit. Local copies and
 * settings are found relative to the current folder, so a lookup test enters an empty TempWorkDir
 * first, and it points the services at its server before the first query. Further tests cover the
 * rows handed to the finder chart and the reading of single VizieR lines.
 */
#include "imaging/fitsread.h"
#include "stars/stardata.h"
#include "stars/vizier.h"
#include "stars/zonecatalog.h"
#include "support/fakeserver.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Centre of the Liverpool frame in degrees, with the same digits that the request is expected to
// carry after -c=.
const double kRa0 = 146.295246667, kDe0 = 17.763485744;

FitsHeader liverpoolHeader()
{
    const FitsImageFile f = ReadFitsImage(testData("ccd/LT_RATCam_20120312_39_R100.fits"));
    // EXPECT rather than ASSERT, because a fatal assertion can stand only in a function that
    // returns void.
    EXPECT_EQ(f.status, FitsImageFile::Status::Image);
    return f.header;
}

// A north-up header of 2000 x 1600 pixels of `scale` degrees, by CDELT only.
FitsHeader cdeltHeader(double ra, double de, double scale)
{
    // There are no NAXIS cards, so the size has to follow from the reference pixel, as twice
    // CRPIX: 2 x 1000 by 2 x 800. CDELT1 is negative because RA grows to the left when north is
    // up.
    return FitsHeader(QStringList { FitsHeader::stringCard("CTYPE1", "RA---TAN"),
        FitsHeader::stringCard("CTYPE2", "DEC--TAN"), FitsHeader::numberCard("CRVAL1", ra),
        FitsHeader::numberCard("CRVAL2", de), FitsHeader::numberCard("CRPIX1", 1000),
        FitsHeader::numberCard("CRPIX2", 800), FitsHeader::numberCard("CDELT1", -scale),
        FitsHeader::numberCard("CDELT2", scale) });
}

// The sky position of a star at (dx, dy) arc seconds from the frame centre,
// as in the recorded answers.
SkyPoint offset(double dx, double dy)
{
    // An arc second along the sky covers more than one of RA away from the equator, hence the
    // division by the cosine of Dec. At Dec 17.76 the cosine is 0.952, so 20 arc seconds become 21
    // of RA.
    return { kRa0 + dx / 3600 / std::cos(kDe0 * M_PI / 180), kDe0 + dy / 3600 };
}

void expectAt(const CatalogStar& star, const FitsHeader& h, SkyPoint sky)
{
    // The pixel position is taken back to the sky, so the check does not depend on known pixel
    // numbers. The tolerance of 2e-8 degrees leaves room for coordinates rounded to eight
    // decimals. A failed ASSERT leaves this helper but not the test that called it.
    const auto w = PixToWorld(h, star.x, star.y);
    ASSERT_TRUE(w.has_value());
    EXPECT_NEAR(w->ra, sky.ra, 2e-8);
    EXPECT_NEAR(w->de, sky.de, 2e-8);
}

} // namespace

// Recorded APASS answers around the Liverpool frame's centre: seven stars
// and a damaged line; one star lies off the frame.
TEST(StarData, OnlineVMagnitudesFromARecordedAnswer)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    server.serveFile("/viz-bin/asu-txt", testData("stars/apass9_V.txt"));
    PointServicesAt(server);
    const FitsHeader h = liverpoolHeader();
    const StarSelection s = StarData(h, 16.0, 1, StarQuerySettings {});
    ASSERT_EQ(s.failure, StarSelection::Failure::None) << s.error.toStdString();
    ASSERT_EQ(s.stars.size(), 4); // sorted by distance from the centre
    // The rows follow the expected order by distance: 36, 72, 114 and 135 arc seconds from the
    // centre. For the first, the root of 20 x 20 + 30 x 30 is 36.
    const struct {
        double dx, dy, mag;
        QString bv;
    } want[] = { { 20, 30, 12.5, "0.3" }, { -60, -40, 13.1, "0.65" }, { -30, 110, 14.5, "n/a" },
        { 100, -90, 14.0, "1.2" } };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(s.stars[i].mag, want[i].mag);
        EXPECT_EQ(s.stars[i].bvText(), want[i].bv);
        expectAt(s.stars[i], h, offset(want[i].dx, want[i].dy));
    }
    EXPECT_EQ(s.blue.size(), 1);
    EXPECT_EQ(s.yellow.size(), 1);
    EXPECT_EQ(s.red.size(), 1);
    ASSERT_EQ(s.nocolour.size(), 1);
    // A colour group holds the same pixel position as the star list, here that of the third star,
    // whose B-V is missing.
    EXPECT_EQ(s.nocolour[0], QPointF(s.stars[2].x, s.stars[2].y));
    ASSERT_EQ(server.requestCount(), 1);
    const QString request = server.requests()[0];
    EXPECT_TRUE(request.startsWith(
        "/viz-bin/asu-txt?-source=II/336/apass9&-c=146.295246667,17.763485744&-c.bd=0.1"))
        << request.toStdString();
    EXPECT_TRUE(request.endsWith("&-out=_r&-out=_RAJ2000&-out=_DEJ2000&-out=B-V&-out=Vmag&-sort=_r"
                                 "&-out.max=5000"))
        << request.toStdString();
    EXPECT_TRUE(shown.messages.isEmpty());
}

TEST(StarData, ComputedSourcesAndMissingInputs)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    PointServicesAt(server);
    const FitsHeader h = liverpoolHeader();
    struct {
        const char* name;
        const char* file;
        int source;
        QList<double> mags;
    } cases[] = {
        // r' 14.3 without i' gets 50 and is dropped; the star without V is
        // kept here, the 16.6/16.5 star too (R = 16.4777 < 17).
        { "calc_R", "stars/apass9_calcR.txt", 2,
            { ComputedR(16.6, 16.5), ComputedR(15.0, 14.8), ComputedR(12.3, 12.2),
                ComputedR(12.9, 12.7), ComputedR(13.5, 13.1) } },
        { "calc_I", "stars/apass9_calcI.txt", 3,
            { ComputedI(16.8, 17.2, 16.5), ComputedI(12.5, 12.9, 12.2), ComputedI(13.1, 13.6, 12.7),
                ComputedI(14.0, 15.1, 13.1) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Serving the same path again replaces the earlier answer, so one server does for both
        // cases.
        server.serveFile("/viz-bin/asu-txt", testData(c.file));
        const StarSelection s = StarData(h, 17.0, c.source, StarQuerySettings {});
        QList<double> mags;
        for (const auto& star : s.stars)
            mags << star.mag;
        // Fatal, since the loop below reads c.mags by the index of mags and a shorter list would
        // be read past its end.
        ASSERT_EQ(mags.size(), c.mags.size());
        for (int i = 0; i < mags.size(); ++i)
            EXPECT_NEAR(mags[i], c.mags[i], 1e-9) << i;
    }
    // With a limit above 50, the computed 50 shows where an input is missing.
    server.serveFile("/viz-bin/asu-txt", testData("stars/apass9_calcR.txt"));
    // The higher limit adds the one star that was given 50, so five stars become six. It comes at
    // index 4 because the order is by distance, not by brightness.
    const StarSelection all = StarData(h, 60.0, 2, StarQuerySettings {});
    ASSERT_EQ(all.stars.size(), 6);
    EXPECT_DOUBLE_EQ(all.stars[4].mag, 50.0);
    EXPECT_EQ(all.stars[4].bvText(), "n/a");
}

TEST(StarData, FieldLimitOfTheSettingsCapsTheRequest)
{
    TempWorkDir work;
    QDir().mkpath("config-files");
    work.write("config-files/settings.dat",
        "ICQxx;first name;second "
        "name\n5;2;1;60000;3;2;7;100;1.0;0;0;0;0\n;;;;\n;;;;;\n;;\n;;;;;;;;\n");
    ScriptedDialogs shown;
    FakeServer server;
    server.serve("/viz-bin/asu-txt", "#nothing\n");
    PointServicesAt(server);
    // Reads the file written above. The first StarData call below passes no settings and is still
    // capped at 1.0, so it takes them from this file; the second passes default settings, which
    // carry no limit.
    const StarQuerySettings settings = StarSettingsFromFile();
    EXPECT_DOUBLE_EQ(settings.fieldLimit, 1.0);
    EXPECT_FALSE(settings.showUrl);
    // 2000 pixels of 0.00075 degrees: an image 1.5 degrees wide.
    StarData(cdeltHeader(10.0, 20.0, 0.00075), 15.0, 0);
    // Without a limit the box is the image's width, written as a size.
    StarData(cdeltHeader(10.0, 20.0, 0.00075), 15.0, 0, StarQuerySettings {});
    ASSERT_EQ(server.requestCount(), 2);
    EXPECT_EQ(server.requests()[0],
        "/viz-bin/asu-txt?-source=II/336/apass9&-c=10.0,20.0&-c.bd=1.0&-out=_r&-out=_RAJ2000"
        "&-out=_DEJ2000&-out=B-V&-out=Bmag&-sort=_r&-out.max=5000");
    EXPECT_TRUE(server.requests()[1].contains("&-c.bd=1.5&")) << server.requests()[1].toStdString();
}

TEST(StarData, ShowVizierUrlRequestFirst)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    server.serveFile("/viz-bin/asu-txt", testData("stars/apass9_V.txt"));
    PointServicesAt(server);
    StarQuerySettings settings;
    settings.showUrl = true;
    const StarSelection s = StarData(liverpoolHeader(), 16.0, 1, settings);
    EXPECT_EQ(s.stars.size(), 4);
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages[0].type, 0);
    EXPECT_EQ(shown.messages[0].title, "Getting stars from URL request: ");
    // The address is placed in HTML, so its ampersands are written as &amp; in the message,
    // although the request itself carries plain ones.
    EXPECT_TRUE(shown.messages[0].message.startsWith(
        "<a href=\"" + server.baseUrl() + "/viz-bin/asu-txt?-source=II/336/apass9&amp;-c="));
}

TEST(StarData, HeaderWithoutWorldCoordinatesIsAHeaderError)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    // CRPIX1 alone names a pixel but no sky position: without CTYPE and CRVAL there is nothing to
    // project from.
    const FitsHeader noWcs(QStringList { FitsHeader::numberCard("NAXIS", 2),
        FitsHeader::numberCard("CRPIX1", 100), FitsHeader::numberCard("EXPTIME", 30) });
    const StarSelection s = StarData(noWcs, 15.0, 1, StarQuerySettings {});
    EXPECT_EQ(s.failure, StarSelection::Failure::HeaderError);
    EXPECT_FALSE(s.error.isEmpty());
    EXPECT_TRUE(s.stars.isEmpty());
    // The header is good here, so the failure comes from source 9 alone; the sources run from 0 to
    // 6.
    EXPECT_EQ(
        StarData(cdeltHeader(1, 2, 0.001), 15, 9, {}).failure, StarSelection::Failure::BadSource);
}

TEST(StarData, TimeoutShowsTheMessageAndOtherFailuresAreSilent)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    // The answer is held back for longer than the time limit passed to PointServicesAt, so the
    // client gives up first.
    server.serveSlow("/viz-bin/asu-txt", "#late\n", 3000);
    PointServicesAt(server, 1);
    const StarSelection slow = StarData(cdeltHeader(10, 20, 0.0005), 15.0, 1, {});
    EXPECT_EQ(slow.failure, StarSelection::Failure::Timeout);
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages[0].type, 1);
    EXPECT_EQ(shown.messages[0].title, "Connection timed out");
    EXPECT_EQ(shown.messages[0].message, "Connection timed out to " + server.baseUrl());

    PointServicesAtNothing();
    const StarSelection refused = StarData(cdeltHeader(10, 20, 0.0005), 15.0, 1, {});
    EXPECT_EQ(refused.failure, StarSelection::Failure::Network);
    // Still the one message of the timeout: a refused connection is told to the caller through
    // failure and adds no dialog.
    EXPECT_EQ(shown.messages.size(), 1);
}

// Local copies: "./16-olvekdr10/" is used only when complete, then
// "./14-olvekdr10/", then VizieR.
TEST(StarData, LocalCataloguesInOrder)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    server.serve("/viz-bin/asu-txt", "#no stars\n");
    PointServicesAt(server);
    // The frame centre is (10, 20) and the box reaches half a degree from it, so Dec runs from
    // 19.5 to 20.5. Star c at 20.6 lies in the same zone file but outside the box.
    const SkyPoint a = { 10.01, 20.01 }, b = { 9.98, 19.97 }, c = { 10.0, 20.6 };
    auto line = [](const char* id, SkyPoint p, const char* mags) {
        return QByteArray(id) + " " + QByteArray::number(p.ra, 'f', 6) + " "
            + QByteArray::number(p.de, 'f', 6) + " " + mags + "\n";
    };
    const QByteArray zone = line("A", a, "13.0 12.4 12.6 12.3 12.2") // B V g' r' i'
        + line("B", b, "15.5 14.6 15.0 14.4 NA") // no i': calc. R gives 50
        + line("C", c, "11.0 10.5 10.8 10.4 10.3") // outside the 1-degree box
        + "damaged line\n";
    // Writes the 36 zone files of both copies, each zone 5 degrees high. Number 4 starts at Dec 20
    // and holds the stars; number 3 is zp15.txt, left out of the first copy to make it incomplete.
    // The other files may be empty but must exist.
    for (const char* dir : { "16-olvekdr10", "14-olvekdr10" }) {
        for (int k = -18; k <= 17; ++k)
            if (!(QString(dir) == "16-olvekdr10" && k == 3))
                work.write(QString(dir) + "/" + ZoneFileName(k), k == 4 ? zone : QByteArray());
    }
    const FitsHeader h = cdeltHeader(10.0, 20.0, 0.0005); // 1 x 0.8 degrees
    // The search for a local copy reports on standard output, so the capture has to start before
    // the call and end right after it.
    testing::internal::CaptureStdout();
    const StarSelection v = StarData(h, 16.0, 1, {});
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Missing file: ./16-olvekdr10/zp15.txt"), std::string::npos);
    EXPECT_NE(said.find("local APASS 14 data found"), std::string::npos);
    EXPECT_EQ(server.requestCount(), 0);
    ASSERT_EQ(v.stars.size(), 2);
    EXPECT_DOUBLE_EQ(v.stars[0].mag, 12.4);
    // B-V is worked out from the B and V columns: 13.0 - 12.4 = 0.6, which is yellow. Star b has
    // 15.5 - 14.6 = 0.9 and is red.
    EXPECT_NEAR(*v.stars[0].bv, 0.6, 1e-12);
    expectAt(v.stars[0], h, a);
    EXPECT_EQ(v.yellow.size(), 1);
    EXPECT_EQ(v.red.size(), 1);
    EXPECT_TRUE(v.nocolour.isEmpty());

    const StarSelection r = StarData(h, 16.0, 2, {});
    // Star b lacks i', gets 50 and falls to the limit of 16, which leaves star a with 12.3 -
    // 0.0153 - 0.117 = 12.1677.
    ASSERT_EQ(r.stars.size(), 1);
    EXPECT_NEAR(r.stars[0].mag, ComputedR(12.3, 12.2), 1e-12);
    const StarSelection i = StarData(h, 16.0, 3, {});
    ASSERT_EQ(i.stars.size(), 1);
    // From V, g' and i': the colour is 12.6 - 12.2 = 0.4, so I = 12.4 - 0.27 - 0.364 = 11.766.
    EXPECT_NEAR(i.stars[0].mag, ComputedI(12.4, 12.6, 12.2), 1e-12);

    // A zone file that cannot be read: the stars read so far, and the reason.
    QFile::remove("14-olvekdr10/zp25.txt");
    // A folder under the file's name still passes for a present file, so the copy counts as
    // complete and the failure comes later, on reading.
    QDir().mkpath("14-olvekdr10/zp25.txt");
    // 2000 pixels of 0.003 degrees make a field of 6 degrees, so the box runs from Dec 19 to 25
    // and takes in zones +15, +20 and +25. The smaller header h does not reach zone +25.
    const StarSelection broken = StarData(cdeltHeader(10.0, 22.0, 0.003), 16.0, 1, {});
    EXPECT_EQ(broken.failure, StarSelection::Failure::LocalFile);
    EXPECT_TRUE(broken.error.contains("zp25.txt"));
    EXPECT_EQ(broken.stars.size(), 3); // A, B and C of zone +20, before zone +25 failed

    QDir("14-olvekdr10").removeRecursively();
    StarData(h, 16.0, 1, {});
    // The count was 0 while a local copy was in use, so this single request belongs to the call
    // just made.
    EXPECT_EQ(server.requestCount(), 1);
}

TEST(ChartRows, OnlineAnswersAreHandedBackUnchanged)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    // Three answers share one path and are told apart by the query text, so each reader gets its
    // own rows only if its request matches column for column. The chart asks for Vmag before B-V,
    // the other way round from the comparison stars.
    server.serve("/viz-bin/asu-txt",
        "-source=II/336/apass9&-c=10.0,20.0&-c.bd=0.25&-out=_r&-out=_RAJ2000&-out=_DEJ2000"
        "&-out=Vmag&-out=B-V&-sort=_r&-out.max=5000",
        "#apass\n\n0.001 10.0 20.0 12.0 0.5\n");
    server.serve("/viz-bin/asu-txt",
        "-source=I/322A/out&-c=10.0,20.0&-c.bd=0.25&-out=_r&-out=_RAJ2000&-out=_DEJ2000"
        "&-out=f.mag&-sort=_r&-out.max=5000",
        "#ucac\r\n0.002 10.1 20.1 13.0\r\n");
    server.serve("/viz-bin/asu-txt",
        "-source=I/259/tyc2&-c=10.0,20.0&-c.bd=0.25&-out=_r&-out=_RAJ2000&-out=_DEJ2000"
        "&-out=VTmag&-out=BTmag&-out=TYC1&-out=TYC2&-out=TYC3&-sort=_r&-out.max=5000",
        "#tyc\n0.003 10.0 20.0 9.1 9.9 1 2 3\n");
    PointServicesAt(server);
    const QStringList params { "10.0", "20.0", "0.25", "13.0", "UCAC4" };
    const ChartRows u = readUCAC(10.0, 20.0, 0.25, params);
    // Comment lines and blank lines stay in the rows, and the final line end adds no empty row.
    EXPECT_EQ(u.rows, (QStringList { "#apass", "", "0.001 10.0 20.0 12.0 0.5" }));
    // The carriage returns of this answer are gone: line ends are removed, whichever kind the
    // service sends.
    EXPECT_EQ(u.ucacRows, (QStringList { "#ucac", "0.002 10.1 20.1 13.0" }));
    EXPECT_EQ(u.mapparam, params);
    const ChartRows t = readTYC(10.0, 20.0, 0.25, params);
    EXPECT_EQ(t.rows, (QStringList { "#tyc", "0.003 10.0 20.0 9.1 9.9 1 2 3" }));
    EXPECT_TRUE(t.ucacRows.isEmpty());

    // A failed connection leaves the rows empty; the readers hand back no rows of an earlier call.
    PointServicesAtNothing();
    EXPECT_TRUE(readUCAC(10.0, 20.0, 0.25, params).rows.isEmpty());
    EXPECT_TRUE(readTYC(10.0, 20.0, 0.25, params).rows.isEmpty());
}

TEST(ChartRows, LocalCopiesAreRewrittenForTheChart)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    PointServicesAt(server);
    // Zone 4 is zp20.txt, where Dec 20.02 belongs. The empty files are needed too, because a copy
    // with a missing zone file is passed over.
    for (int k = -18; k <= 17; ++k) {
        work.write("16-olvekdr10/" + ZoneFileName(k),
            k == 4 ? "77 10.01 20.02 13.5 12.85 13.1 12.7 12.6\n" : "");
        work.write("olvektyc2/" + ZoneFileName(k), k == 4 ? "1-2-3 10.01 20.02 9.5 10.2\n" : "");
    }
    const ChartRows u = readUCAC(10.0, 20.0, 0.5, {});
    // The local B and V columns become V and B-V, in the order of the online request: 13.5 - 12.85
    // = 0.65. The remaining bands are dropped.
    EXPECT_EQ(u.rows, QStringList { "77 10.01 20.02 12.85 0.65" });
    EXPECT_TRUE(u.ucacRows.isEmpty());
    testing::internal::CaptureStdout();
    const ChartRows t = readTYC(10.0, 20.0, 0.5, {});
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Local OLVEK TYC2 detected"),
        std::string::npos);
    // The identifier 1-2-3 is repeated at the end as three separate fields, which stand where the
    // online answer has TYC1, TYC2 and TYC3.
    EXPECT_EQ(t.rows, QStringList { "1-2-3 10.01 20.02 9.5 10.2 1 2 3" });
    EXPECT_EQ(server.requestCount(), 0);
}

TEST(VizierReader, FixedColumnsAndSkippedLines)
{
    // The wide gap after Dec is an empty B-V column. Splitting at blanks would move 14.300 into
    // B-V, which is why the line is read by fixed columns.
    const VizierStarRow r
        = ParseVizierLine("0.031672 146.28649614 +17.79404130        14.300 13.900");
    EXPECT_DOUBLE_EQ(*r.distance, 0.031672);
    EXPECT_DOUBLE_EQ(*r.ra, 146.28649614);
    EXPECT_DOUBLE_EQ(*r.de, 17.79404130);
    EXPECT_FALSE(r.bv.has_value());
    EXPECT_DOUBLE_EQ(*r.m1, 14.3);
    EXPECT_DOUBLE_EQ(*r.m2, 13.9);
    EXPECT_FALSE(r.m3.has_value());
    // None of these lines starts with a digit; that includes the one with a number after a leading
    // blank.
    for (const char* skipped : { "#Column", " 0.1", "", "------ ---", "_r _RAJ2000", "rcmin" })
        EXPECT_FALSE(IsVizierDataLine(skipped)) << skipped;
    EXPECT_TRUE(IsVizierDataLine("0.031672 146.28649614"));
    // Whole numbers keep one decimal, and long fractions are rounded, so the request text is the
    // same for the same position.
    EXPECT_EQ(VizierNumber(10), "10.0");
    EXPECT_EQ(VizierNumber(0.25), "0.25");
    EXPECT_EQ(VizierNumber(-0.5), "-0.5");
    EXPECT_EQ(VizierNumber(146.2952466671234), "146.295246667");
}

// The field of the request: CDELT1 x width, signed, when the header scales
// by CDELT (alone, with a PC matrix or with CROTA2); the corner-to-corner
// distance when a CD matrix carries the scale (a CDELT1 beside it is not the
// pixel size) or CDELT1 is missing.
TEST(StarData, FieldOfTheHeader)
{
    const double s = 0.00075; // 2000 x 1600 pixels: 1.5 x 1.2 degrees
    // Builds a header from a common base that has no scale, so each case differs only in the cards
    // that carry it.
    auto with = [&](double ra, const QStringList& extra) {
        QStringList cards { FitsHeader::stringCard("CTYPE1", "RA---TAN"),
            FitsHeader::stringCard("CTYPE2", "DEC--TAN"), FitsHeader::numberCard("CRVAL1", ra),
            FitsHeader::numberCard("CRVAL2", 20.0), FitsHeader::numberCard("CRPIX1", 1000),
            FitsHeader::numberCard("CRPIX2", 800) };
        return FitsHeader(cards + extra);
    };
    const QStringList cd { FitsHeader::numberCard("CD1_1", -s), FitsHeader::numberCard("CD1_2", 0),
        FitsHeader::numberCard("CD2_1", 0), FitsHeader::numberCard("CD2_2", s) };
    const QStringList cdelt { FitsHeader::numberCard("CDELT1", -s),
        FitsHeader::numberCard("CDELT2", s) };
    const QStringList pc { FitsHeader::numberCard("PC1_1", 1), FitsHeader::numberCard("PC2_2", 1) };
    // If these were taken for the pixel size, the field would come out as 2000 degrees.
    const QStringList unitCdelt { FitsHeader::numberCard("CDELT1", 1),
        FitsHeader::numberCard("CDELT2", 1) };
    const QStringList crota { FitsHeader::numberCard("CROTA2", 0) };
    // Corner to corner by hand: RA and Dec of pixels (0, 0) and (2000, 1600).
    const FitsHeader plain = with(10.0, cdelt);
    const SkyPoint a = *PixToWorld(plain, 0, 0), b = *PixToWorld(plain, 2000, 1600);
    // The RA difference is not shortened by the cosine of Dec: 1.5 degrees on the sky are about
    // 1.6 of RA at Dec 20, and with 1.2 of Dec the distance is about 2.0.
    const double diagonal = std::hypot(b.ra - a.ra, b.de - a.de);
    ASSERT_GT(diagonal, 1.9);
    ASSERT_LT(diagonal, 2.1);
    // A limit of 0 means none. A limit below the field's size replaces it and loses the sign, as
    // -1.5 becomes 1.0 under a limit of 1; a larger limit leaves -1.5 alone. In the case across RA
    // 0 one corner lies near 359.4 and the other near 1, so a plain difference would give some 358
    // degrees instead of 1.6.
    struct {
        const char* name;
        FitsHeader header;
        double limit;
        double want;
    } cases[] = {
        { "cdelt_signed", plain, 0, -1.5 },
        { "pc_matrix_with_cdelt", with(10.0, cdelt + pc), 0, -1.5 },
        { "crota2_with_cdelt", with(10.0, cdelt + crota), 0, -1.5 },
        { "cd_matrix_only", with(10.0, cd), 0, diagonal },
        { "cd_matrix_beside_cdelt_1", with(10.0, cd + unitCdelt), 0, diagonal },
        { "cd_matrix_across_ra_0", with(0.2, cd), 0, diagonal },
        { "limit_caps_the_size", plain, 1.0, 1.0 },
        { "limit_above_the_field", plain, 2.0, -1.5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto projection = SkyProjection::FromHeader(c.header);
        ASSERT_TRUE(projection.has_value());
        const auto g = StarFieldOf(c.header, *projection, c.limit);
        ASSERT_TRUE(g.has_value());
        EXPECT_NEAR(g->field, c.want, 1e-9);
        EXPECT_DOUBLE_EQ(g->width, 2000);
        EXPECT_DOUBLE_EQ(g->height, 1600);
    }
    QStringList noCrval { FitsHeader::stringCard("CTYPE1", "RA---TAN"),
        FitsHeader::stringCard("CTYPE2", "DEC--TAN"), FitsHeader::numberCard("CRPIX1", 1000),
        FitsHeader::numberCard("CRPIX2", 800) };
    // Without CRVAL a projection can still be built, so StarFieldOf has to notice the missing
    // centre itself and returns nothing.
    const FitsHeader missing(noCrval + cdelt);
    const auto projection = SkyProjection::FromHeader(missing);
    ASSERT_TRUE(projection.has_value());
    EXPECT_FALSE(StarFieldOf(missing, *projection, 0).has_value());
}

// The comparison-star request of each magnitude source, as the service
// receives it (the primes of r', g', i' unchanged).
TEST(StarData, RequestOfEachMagnitudeSource)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    server.serve("/viz-bin/asu-txt", "#nothing\n");
    PointServicesAt(server);
    const QString head = "/viz-bin/asu-txt?-source=II/336/apass9&-c=10.0,20.0&-c.bd=0.25"
                         "&-out=_r&-out=_RAJ2000&-out=_DEJ2000&-out=B-V";
    // The order is that of the source indices 0 to 6, as the loop uses i for both.
    const char* suffixes[] = { "&-out=Bmag", "&-out=Vmag", "&-out=r'mag&-out=i'mag",
        "&-out=Vmag&-out=g'mag&-out=i'mag", "&-out=g'mag", "&-out=r'mag", "&-out=i'mag" };
    // 2000 pixels of 0.000125 degrees: a field of -0.25 (CDELT1 < 0), asked
    // for as a 0.25-degree box.
    const FitsHeader h = cdeltHeader(10.0, 20.0, 0.000125);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const StarSelection s = StarData(h, 15.0, i, StarQuerySettings {});
        // An answer without stars is a valid result, not a failure.
        EXPECT_EQ(s.failure, StarSelection::Failure::None);
        ASSERT_EQ(server.requestCount(), i + 1);
        EXPECT_EQ(server.requests()[i], head + suffixes[i] + "&-sort=_r&-out.max=5000");
    }
    EXPECT_TRUE(shown.messages.isEmpty());
}

// The service answers 50 rows unless asked for more: every request (the
// comparison stars, the chart's APASS, UCAC4 and Tycho-2 lists) asks for up
// to 5000 rows. The fake service keeps to the 50-row default as the real one
// does, so the 120 rows of the region reach the caller only when asked for.
TEST(VizierRowCap, EveryRequestAsksFor5000Rows)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    server.setHandler("/viz-bin/asu-txt", [](const QString& query) {
        const QRegularExpressionMatch cap = QRegularExpression("-out\\.max=(\\d+)").match(query);
        // With the cap in the request this gives min(120, 5000) = 120 rows, without it min(120,
        // 50) = 50.
        const int rows = std::min(120, cap.hasMatch() ? cap.captured(1).toInt() : 50);
        FakeAnswer a;
        a.body = "#generated\n";
        for (int i = 0; i < rows; ++i)
            a.body += QByteArray::number(0.001 * i, 'f', 6) + " 10.0 20.0 12.0 0.5\n";
        return a;
    });
    PointServicesAt(server);
    StarData(cdeltHeader(10.0, 20.0, 0.000125), 15.0, 1, StarQuerySettings {});
    const ChartRows u = readUCAC(10.0, 20.0, 0.25, {});
    const ChartRows t = readTYC(10.0, 20.0, 0.25, {});
    // 120 stars and the comment line, which the chart rows keep.
    EXPECT_EQ(u.rows.size(), 121);
    EXPECT_EQ(u.ucacRows.size(), 121);
    EXPECT_EQ(t.rows.size(), 121);
    // One request for the comparison stars, two from readUCAC (APASS, then UCAC4) and one from
    // readTYC; the list below has the same order.
    ASSERT_EQ(server.requestCount(), 4);
    const QStringList sources { "II/336/apass9", "II/336/apass9", "I/322A/out", "I/259/tyc2" };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QString request = server.requests()[i];
        EXPECT_TRUE(request.contains("-source=" + sources[i])) << request.toStdString();
        // Counted rather than searched for, so a request that carried the cap twice would fail as
        // well.
        EXPECT_EQ(request.count("&-out.max=5000"), 1) << request.toStdString();
    }
}

// A loaded image is its own size round its own centre, wherever the
// reference pixel lies: the SIP sample (100 x 50, CRPIX1 37.5) keeps a star
// at x = 80, which 2 CRPIX1 = 75 would drop.
TEST(StarData, FieldOfALoadedImageIsItsOwnSize)
{
    const FitsImageFile sip = ReadFitsImage(testData("ccd/ccdproc_sip-wcs.fit"));
    ASSERT_EQ(sip.status, FitsImageFile::Status::Image);
    // The test means something only while the reference pixel is off the middle of the image, so
    // the sample is checked for that first.
    ASSERT_NEAR(sip.header.number("CRPIX1").value_or(0), 37.5, 1e-9);
    const auto projection = SkyProjection::FromHeader(sip.header);
    ASSERT_TRUE(projection.has_value());
    const auto g = StarFieldOf(sip.header, *projection, 0);
    ASSERT_TRUE(g.has_value());
    EXPECT_DOUBLE_EQ(g->width, 100);
    EXPECT_DOUBLE_EQ(g->height, 50);
    // The centre is pixel (50, 25), half of 100 x 50, and not the reference pixel.
    const SkyPoint centre = *projection->toWorld(50, 25);
    EXPECT_NEAR(g->ra, centre.ra, 1e-12);
    EXPECT_NEAR(g->de, centre.de, 1e-12);

    // A catalogue line (fixed columns) of a star at (80, 20).
    const SkyPoint star = *projection->toWorld(80, 20);
    // RA and Dec are padded to 12 characters with eight decimals, and the eight blanks stand for
    // an empty B-V, so that the magnitude lands in its fixed column.
    const QString line = QStringLiteral("0.031672 %1 %2        14.300")
                             .arg(star.ra, 12, 'f', 8)
                             .arg(star.de, 12, 'f', 8, QLatin1Char(' '));
    // Makes sure the built line fits the columns before the test relies on it.
    ASSERT_NEAR(*ParseVizierLine(line).ra, star.ra, 1e-7);
    StarSelection out;
    // The limit of 99 lets the magnitude of 14.3 pass, so a missing star could only have been lost
    // to its position or to the reading of the line.
    VizierStars({ line }, *MagSourceAt(0), *projection, *g, 99.0, out);
    ASSERT_EQ(out.stars.size(), 1);
    EXPECT_NEAR(out.stars[0].x, 80.0, 1e-3);
}
