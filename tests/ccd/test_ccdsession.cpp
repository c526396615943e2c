// The CCD window's measuring state: clicks in each mode, records and marks.
#include "ccd/ccdsession.h"
#include "common/numtext.h"
#include "imaging/skycoords.h"
#include "support/fitswriter.h"

#include <QDateTime>

#include <cmath>
#include <gtest/gtest.h>

namespace {

void addStar(ImageArray& a, double xc, double yc, double peak)
{
    for (int row = int(yc) - 6; row <= int(yc) + 6; ++row)
        for (int col = int(xc) - 6; col <= int(xc) + 6; ++col)
            a(row, col)
                += float(peak * std::exp(-(std::pow(col - xc, 2) + std::pow(row - yc, 2)) / 4.5));
}

// A 300 x 300 image with sky 100, stars at the catalogue positions.
CcdSession session()
{
    CcdSession s;
    s.image = ImageArray::zeros(300, 300);
    std::fill(s.image.pixels.begin(), s.image.pixels.end(), 100.0f);
    s.header = FitsHeader(TanCards(300, 300));
    s.skyLevel = 100.0;
    s.starlist = { { 100.0, 100.0, 12.0, 0.6, {} }, { 200.0, 120.0, 13.0, std::nullopt, "n/a" },
        { 150.0, 220.0, 11.5, 0.44, {} } };
    for (const SessionStar& star : s.starlist)
        addStar(s.image, star.x, star.y, 2000);
    return s;
}

ClickInput at(double x, double y, MeasureMode mode, int R = 6)
{
    ClickInput in;
    in.x = x;
    in.y = y;
    in.mode = mode;
    in.radius.px = R;
    in.limit = 1e9;
    in.place = { "2024/03/05", "21:30", 14.5, 46.0, "APASS V mag" };
    return in;
}

// Altitude (deg) of a J2000 position seen from a site (longitude east,
// latitude, deg) at a UT moment, worked out independently of the program:
// precession to the date by the yearly rates of the textbooks, the mean
// sidereal time of Greenwich, and Bennett's refraction.
double textbookAltitude(double raDeg, double deDeg, const QDateTime& ut, double lon, double lat)
{
    constexpr double rad = M_PI / 180.0;
    const double jd = 2440587.5 + ut.toMSecsSinceEpoch() / 86400000.0;
    const double years = (jd - 2451545.0) / 365.25;
    const double ra
        = raDeg + years * (3.075 + 1.336 * std::sin(raDeg * rad) * std::tan(deDeg * rad)) / 240.0;
    const double de = deDeg + years * 20.04 * std::cos(raDeg * rad) / 3600.0;
    const double gmst = 280.46061837 + 360.98564736629 * (jd - 2451545.0);
    const double h = (gmst + lon - ra) * rad;
    const double alt = std::asin(std::sin(lat * rad) * std::sin(de * rad)
                           + std::cos(lat * rad) * std::cos(de * rad) * std::cos(h))
        / rad;
    return alt + 1.02 / std::tan((alt + 10.3 / (alt + 5.11)) * rad) / 60.0;
}

int starRecords(const CcdSession& s)
{
    return int(std::count_if(
        s.refstars.cbegin(), s.refstars.cend(), [](const RefStar& r) { return r.flag == "o"; }));
}

} // namespace

TEST(CcdSession, StarRecordAndMarks)
{
    CcdSession s = session();
    const ClickResult r = s.click(at(101.4, 99.2, MeasureMode::Stars));
    EXPECT_TRUE(r.message.isEmpty()) << r.message.text.toStdString();
    ASSERT_EQ(s.refstars.size(), 1);
    const RefStar& rec = s.refstars[0];
    EXPECT_EQ(rec.flag, "o");
    EXPECT_EQ(rec.mag, 12.0);
    EXPECT_EQ(rec.bv, "0.6");
    EXPECT_EQ(rec.source, "APASS V mag");
    EXPECT_EQ(rec.identity, "100.0,100.0");
    // The position of the measured centre, and the star's altitude there at
    // 2024/03/05 21:30 UT from 14.5 E, 46 N (about 73 deg), rounded to 2
    // decimals.
    const QStringList position = rec.designation.split(',');
    ASSERT_EQ(position.size(), 2);
    const MarkSpec centre = s.marks.value("100,100");
    const auto world = PixToWorld(s.header, centre.x, centre.y);
    ASSERT_TRUE(world.has_value());
    EXPECT_NEAR(position[0].toDouble(), world->ra, 1e-9);
    EXPECT_NEAR(position[1].toDouble(), world->de, 1e-9);
    bool isNumber = false;
    const double alt = rec.alt.toDouble(&isNumber);
    ASSERT_TRUE(isNumber && std::isfinite(alt)) << rec.alt.toStdString();
    EXPECT_EQ(alt, RoundHalfAway(alt, 2));
    EXPECT_NEAR(alt,
        textbookAltitude(
            world->ra, world->de, QDateTime(QDate(2024, 3, 5), QTime(21, 30), Qt::UTC), 14.5, 46.0),
        0.05);
    EXPECT_EQ(rec.value, RoundHalfAway(rec.value, 4));
    // Circle round the centroid, boxes from the sky corners.
    const MarkSpec circle = s.marks.value("100,100");
    EXPECT_EQ(circle.kind, MarkSpec::Kind::Circle);
    EXPECT_NEAR(circle.x, 100.0, 0.05);
    EXPECT_EQ(circle.size, 6.0);
    EXPECT_EQ(circle.colour, "cyan");
    EXPECT_EQ(s.marks.value("100,100i").size, 2 * (6 / 3.0 + 6) + 1);
    EXPECT_EQ(s.marks.value("100,100o").size, 2 * (6 / 3.0 + 12) + 1);
    EXPECT_EQ(s.marks.value("100,100i").x, 100 - 8);
    // The star without a B-V keeps the catalogue's text.
    s.click(at(199.0, 121.0, MeasureMode::Stars));
    EXPECT_EQ(s.refstars.last().bv, "n/a");
}

// A computed magnitude with a missing input is 50: not a comparison star,
// so a click next to it finds the next one in range or nothing.
TEST(CcdSession, MissingCatalogueMagnitudeIsNoComparisonStar)
{
    CcdSession s = session();
    s.starlist[0].mag = 50.0;
    const ClickResult r = s.click(at(101.0, 99.0, MeasureMode::Stars));
    EXPECT_EQ(r.message.title, "No star found");
    EXPECT_TRUE(s.refstars.isEmpty());
    s.starlist << SessionStar { 130.0, 100.0, 12.5, 0.5, {} };
    s.click(at(101.0, 99.0, MeasureMode::Stars));
    ASSERT_EQ(s.refstars.size(), 1);
    EXPECT_EQ(s.refstars[0].identity, "130.0,100.0");
}

TEST(CcdSession, SameCatalogueStarTwiceLeavesOneRecord)
{
    CcdSession s = session();
    s.click(at(101.0, 99.0, MeasureMode::Stars));
    s.click(at(99.0, 101.0, MeasureMode::Stars, 8));
    EXPECT_EQ(starRecords(s), 1);
    EXPECT_EQ(s.measured.size(), 1);
    EXPECT_EQ(s.marks.value("100,100").size, 8.0);
}

TEST(CcdSession, ShiftUnpicksByIdentityAndBeforePhotometry)
{
    struct Row {
        const char* name;
        bool dialogFirst; // the records went through the star dialog
        double limit; // a limit the star reaches: no photometry runs
    };
    const Row rows[] = {
        { "plain", false, 1e9 },
        { "after_the_star_dialog", true, 1e9 },
        { "saturated_star_still_unpicked", false, 500.0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CcdSession s = session();
        s.click(at(101.0, 99.0, MeasureMode::Stars));
        s.click(at(150.0, 221.0, MeasureMode::Stars));
        if (row.dialogFirst) {
            // The dialog hands back its rows: values rounded anew, no
            // position text, no identity.
            RefStars rows = s.refstars;
            for (RefStar& r : rows) {
                r.value = RoundHalfAway(r.value, 2);
                r.designation.clear();
                r.identity.clear();
            }
            s.applyStarDialog(rows);
            EXPECT_EQ(s.refstars[0].identity, "100.0,100.0");
        }
        ClickInput in = at(104.0, 98.0, MeasureMode::Stars);
        in.shift = true;
        in.limit = row.limit;
        const ClickResult r = s.click(in);
        EXPECT_TRUE(r.message.isEmpty()) << r.message.title.toStdString();
        ASSERT_EQ(starRecords(s), 1);
        EXPECT_EQ(s.refstars[0].identity, "150.0,220.0");
        EXPECT_FALSE(s.marks.contains("100,100"));
        EXPECT_FALSE(s.marks.contains("100,100o"));
        // Measured again it counts once.
        s.click(at(101.0, 99.0, MeasureMode::Stars));
        s.click(at(101.0, 99.0, MeasureMode::Stars));
        EXPECT_EQ(starRecords(s), 2);
    }
}

TEST(CcdSession, ClickRefusals)
{
    struct Row {
        const char* name;
        ClickInput in;
        const char* title;
    };
    ClickInput empty = at(100, 100, MeasureMode::Stars);
    empty.apertureEmpty = true;
    ClickInput bad = at(100, 100, MeasureMode::Comet);
    bad.radius = GetRad("12.5", std::nullopt, std::nullopt);
    ClickInput saturated = at(101, 99, MeasureMode::Stars);
    saturated.limit = 500.0;
    const Row rows[] = {
        { "aperture_empty", empty, "Aperture error" },
        { "aperture_not_a_number", bad, "Aperture error" },
        { "click_near_the_edge", at(10, 150, MeasureMode::Comet), "Aperure out of image" },
        { "star_aperture_off_the_image", at(281, 150, MeasureMode::Stars, 30),
            "Aperure out of image" },
        { "no_catalogue_star", at(250, 250, MeasureMode::Stars), "No star found" },
        { "net_not_above_zero", at(40, 250, MeasureMode::Stars), "Photometry error" },
        { "saturated", saturated, "Saturation possibility" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CcdSession s = session();
        addStar(s.image, 250, 250, 2000); // a star the catalogue lacks
        const ClickResult r = s.click(row.in);
        EXPECT_EQ(r.message.title, QString(row.title));
        EXPECT_TRUE(s.refstars.isEmpty());
    }
}

TEST(CcdSession, AstrometryFixMovesTheReferencePixel)
{
    CcdSession s = session();
    // Image stars at catalogue + (3, -1), (4, -2), (5, 0).
    s.image = ImageArray::zeros(300, 300);
    std::fill(s.image.pixels.begin(), s.image.pixels.end(), 100.0f);
    const double offsets[][2] = { { 3, -1 }, { 4, -2 }, { 5, 0 } };
    for (int i = 0; i < 3; ++i)
        addStar(s.image, s.starlist[i].x + offsets[i][0], s.starlist[i].y + offsets[i][1], 3000);
    const double crpix1 = *s.header.number("CRPIX1"), crpix2 = *s.header.number("CRPIX2");
    for (int i = 0; i < 3; ++i) {
        const double ix = s.starlist[i].x + offsets[i][0], iy = s.starlist[i].y + offsets[i][1];
        EXPECT_FALSE(s.click(at(ix + 1, iy - 1, MeasureMode::Astrometry)).overlayAgain);
        EXPECT_EQ(s.astroStep, 2 * i + 1);
        const ClickResult r
            = s.click(at(s.starlist[i].x + 2, s.starlist[i].y, MeasureMode::Astrometry));
        if (i < 2) {
            EXPECT_EQ(s.astroStep, 2 * i + 2);
            EXPECT_FALSE(r.overlayAgain);
        } else {
            EXPECT_TRUE(r.overlayAgain);
        }
    }
    EXPECT_NEAR(*s.header.number("CRPIX1") - crpix1, 4.0, 1e-3);
    EXPECT_NEAR(*s.header.number("CRPIX2") - crpix2, -1.0, 1e-3);
    EXPECT_EQ(s.astroStep, 0);
    EXPECT_TRUE(s.starlist.isEmpty());
    EXPECT_TRUE(s.astroImage.isEmpty() && s.astroCatalogue.isEmpty());
}

TEST(CcdSession, AstrometryWithoutCatalogueStarKeepsTheStep)
{
    CcdSession s = session();
    s.click(at(100, 100, MeasureMode::Astrometry));
    const ClickResult r = s.click(at(260, 260, MeasureMode::Astrometry));
    EXPECT_EQ(r.message.title, "No star found");
    EXPECT_EQ(s.astroStep, 1);
    EXPECT_EQ(s.astroCatalogue.size(), 0);
}

// The first tail point is the centroid of the star at (100, 100); the
// second is the click itself. The image has north up (+y) and east left
// (-x) at 1" a pixel, so 60 px are 0.017 deg and the position angle is
// counted from north through east.
TEST(CcdSession, TailPoints)
{
    struct Row {
        const char* name;
        double x, y; // the second click
        const char* length;
        const char* pa;
    };
    const Row rows[] = {
        { "north", 100, 160, "0.017", "0.0" },
        { "east", 40, 100, "0.017", "90.0" },
        { "south", 100, 40, "0.017", "180.0" },
        { "west", 160, 100, "0.017", "270.0" },
        { "north_east", 100 - 42.4264, 100 + 42.4264, "0.017", "45.0" },
        { "south_west", 100 + 42.4264, 100 - 42.4264, "0.017", "225.0" },
        { "north_west_far", 100 + 84.8528, 100 + 84.8528, "0.033", "315.0" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CcdSession s = session();
        EXPECT_FALSE(s.click(at(102, 98, MeasureMode::Tail)).tailChoices);
        ASSERT_EQ(s.tail.size(), 1);
        EXPECT_NEAR(s.tail[0].x, 100.0, 0.05); // the centroid of the click
        EXPECT_NEAR(s.tail[0].y, 100.0, 0.05);
        ClickInput second = at(row.x, row.y, MeasureMode::Tail);
        second.apertureEmpty = true; // the tail needs no aperture
        const ClickResult r = s.click(second);
        EXPECT_TRUE(r.tailChoices);
        ASSERT_TRUE(r.tailText && r.paText);
        EXPECT_EQ(*r.tailText, row.length);
        EXPECT_EQ(*r.paText, row.pa);
        ASSERT_EQ(s.tail.size(), 2);
        EXPECT_EQ(s.tail[1].x, row.x);
        EXPECT_EQ(s.tail[1].y, row.y);
        // A third click starts again at the centroid of the star it is on.
        s.click(at(150, 221, MeasureMode::Tail));
        ASSERT_EQ(s.tail.size(), 1);
        EXPECT_NEAR(s.tail[0].y, 220.0, 0.05);
    }
}

// A new magnitude source: each measured star takes the magnitude and B-V of
// its own catalogue star read in the new band, every record the new label;
// a star without a magnitude there, and every star when the list was read in
// another band, is removed with its marks.
TEST(CcdSession, ChangeSourceRereadsOrRemovesTheStars)
{
    for (const bool listOfTheBand : { true, false }) {
        SCOPED_TRACE(listOfTheBand ? "list read in the new band" : "list of another band");
        CcdSession s = session();
        s.starlistSource = 1;
        RefStar comet;
        comet.flag = "c";
        comet.source = "APASS V mag";
        s.refstars << comet;
        s.click(at(101.0, 99.0, MeasureMode::Stars));
        s.click(at(150.0, 221.0, MeasureMode::Stars));
        s.click(at(199.0, 121.0, MeasureMode::Stars));
        ASSERT_EQ(starRecords(s), 3);
        // The list in r': the star at (150, 220) has no r' magnitude, the one
        // at (200, 120) the "missing" 50.
        s.starlist
            = { { 100.0, 100.0, 11.4, 0.7, {} }, { 200.0, 120.0, 50.0, std::nullopt, "n/a" } };
        s.starlistSource = listOfTheBand ? 5 : 1;
        const int removed = s.ChangeSource("APASS r' mag", 5);
        for (const RefStar& r : s.refstars)
            EXPECT_EQ(r.source, "APASS r' mag");
        EXPECT_EQ(s.refstars.first().flag, "c");
        EXPECT_FALSE(s.marks.contains("150,220"));
        EXPECT_FALSE(s.marks.contains("200,120o"));
        if (listOfTheBand) {
            EXPECT_EQ(removed, 2);
            ASSERT_EQ(starRecords(s), 1);
            EXPECT_EQ(s.refstars[1].mag, 11.4);
            EXPECT_EQ(s.refstars[1].bv, "0.7");
            EXPECT_EQ(s.refstars[1].identity, "100.0,100.0");
            EXPECT_TRUE(s.marks.contains("100,100"));
            EXPECT_EQ(s.measured.size(), 1);
        } else {
            EXPECT_EQ(removed, 3);
            EXPECT_EQ(starRecords(s), 0);
            EXPECT_TRUE(s.measured.isEmpty());
        }
    }
}

TEST(CcdSession, TailWithoutWorldCoordinates)
{
    CcdSession s = session();
    s.header = FitsHeader();
    s.click(at(100, 100, MeasureMode::Tail));
    const ClickResult r = s.click(at(100, 160, MeasureMode::Tail));
    EXPECT_EQ(r.message.title, "FITS Header error");
    EXPECT_EQ(r.message.type, 2);
    EXPECT_FALSE(r.tailText.has_value());
    EXPECT_FALSE(r.tailChoices);
}

TEST(CcdSession, CometApertureRedrawDropsTheCometRecord)
{
    CcdSession s = session();
    addStar(s.image, 150.3, 150.6, 3000);
    const ClickResult r = s.click(at(150, 150, MeasureMode::Comet, 12));
    EXPECT_TRUE(r.askComet);
    EXPECT_EQ(s.marks.value("comet").colour, "green");
    EXPECT_TRUE(s.marks.contains("cometi") && s.marks.contains("cometo"));
    const auto scales = CameraPixelScales("9", "9", "1000", 1);
    const auto out
        = s.measureComet(12, true, true, 1e9, AcfSettings {}, 34.567, "APASS V mag", scales);
    ASSERT_TRUE(out.ok()) << out.message.text.toStdString();
    ASSERT_EQ(s.refstars.size(), 1);
    EXPECT_EQ(s.refstars[0].flag, "c");
    EXPECT_EQ(s.refstars[0].alt, "34.57");
    EXPECT_EQ(*out.comaText, PlainNumber(ComaDiameter(12, *scales)));
    EXPECT_EQ(s.afrho.size(), 6u);
    // A new aperture (the radius edited) drops the record.
    s.drawCometAperture(150, 150, 14);
    EXPECT_TRUE(s.refstars.isEmpty());
    EXPECT_EQ(s.marks.value("comet").size, 14.0);
    // A saturated measurement leaves no record but keeps the radii.
    const auto sat
        = s.measureComet(14, true, true, 500.0, AcfSettings {}, 34.5, "APASS V mag", scales);
    EXPECT_EQ(sat.message.title, "Saturation possibility");
    EXPECT_TRUE(s.refstars.isEmpty());
    EXPECT_FALSE(s.afrho.empty());
}

// No remembered comet click: no success is reported and the curve measured
// before stays.
TEST(CcdSession, CometMeasureWithoutAClickIsRefused)
{
    CcdSession s = session();
    s.afrho[3] = {};
    const auto scales = CameraPixelScales("9", "9", "1000", 1);
    const auto out
        = s.measureComet(12, true, true, 1e9, AcfSettings {}, 34.5, "APASS V mag", scales);
    EXPECT_FALSE(out.ok());
    EXPECT_EQ(out.message.title, "Input error");
    EXPECT_EQ(out.message.type, 1);
    EXPECT_TRUE(out.message.text.startsWith("Comet position")) << out.message.text.toStdString();
    EXPECT_EQ(s.afrho.size(), 1u);
    EXPECT_TRUE(s.refstars.isEmpty());
}

TEST(CcdSession, StarDialogKeepsPositionAndIdentityByRow)
{
    CcdSession s = session();
    s.click(at(101, 99, MeasureMode::Stars));
    s.click(at(150, 221, MeasureMode::Stars));
    RefStars rows = s.refstars;
    rows[1].flag = "x";
    for (RefStar& r : rows)
        r.identity.clear();
    s.applyStarDialog(rows);
    EXPECT_EQ(s.refstars[1].flag, "x");
    EXPECT_EQ(s.refstars[1].identity, "150.0,220.0");
    EXPECT_FALSE(s.refstars[1].designation.isEmpty());
    // An empty answer where there were records: the marks go.
    s.applyStarDialog({});
    EXPECT_TRUE(s.refstars.isEmpty());
    EXPECT_TRUE(s.marks.isEmpty());
    EXPECT_TRUE(s.measured.isEmpty());
}

TEST(CcdSession, SourcesAndSearchRadius)
{
    RefStar v, b;
    v.source = "APASS V mag";
    b.source = "APASS B mag";
    EXPECT_TRUE(CcdSession::SourcesDiffer({ v, b }));
    EXPECT_FALSE(CcdSession::SourcesDiffer({ v, v }));
    CcdSession s;
    s.binning = 2;
    EXPECT_EQ(s.searchRadius(), 9);
}
