/*
 * Tests how a finder chart is set up and filled with catalogue stars. A chart is described by a
 * list of eight texts, which give the centre, field, limit and catalogue as well as the comet's
 * place and name. The star tests start from wanted chart pixels, turn them into sky positions with
 * skyAt() and write them into an answer in the VizieR layout. GenerateMap() then fetches that
 * answer from a local fake server, and the stars must come back at the pixels they started from.
 * The answer has to be registered and the services pointed at the server before GenerateMap()
 * runs. Further tests cover the catalogue cache, the scale bar, the disc sizes and the comet's
 * chart position.
 */
#include "imaging/skycoords.h"
#include "stars/vizier.h"
#include "support/fakeserver.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"
#include "visual/finderchart.h"

#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A VizieR plain-text answer: comments, the column heading, a units line,
// the dashes line and the rows, each cell right-aligned in its column
// (columns separated by one blank), then the closing comment.
struct Column {
    QString name;
    int width;
};
QByteArray vizierAnswer(const QList<Column>& columns, const QList<QStringList>& rows)
{
    QStringList heading, units, dashes;
    for (const Column& c : columns) {
        // Padding does not shorten a longer name: TYC3 has a column one character wide, so its
        // heading sticks out and the headings after it no longer stand above their cells. The
        // dashes line has the true widths.
        heading << c.name.leftJustified(c.width);
        units << QString(c.width, QLatin1Char(' '));
        dashes << QString(c.width, QLatin1Char('-'));
    }
    QStringList lines { "#", "#   VizieR Astronomical Server (generated)", "#INFO\t-out.max=5000",
        "", "#Column\t_r\t(F8.6)\tDistance from center", heading.join(' '), units.join(' '),
        dashes.join(' ') };
    for (const QStringList& row : rows) {
        QStringList cells;
        // Runs over the columns, not the row: value() gives an empty text past the end of a short
        // row, which becomes a blank cell and keeps the later columns in place.
        for (int i = 0; i < columns.size(); ++i)
            cells << row.value(i).rightJustified(columns[i].width);
        lines << cells.join(' ');
    }
    lines << ""
          << "#END#";
    return (lines.join('\n') + '\n').toUtf8();
}

// Sky position (RA, Dec text, 8 decimals) of a chart position.
QStringList skyAt(const QStringList& mapparam, double x, double y)
{
    const FitsHeader h = ChartHeader(
        mapparam[MapRa].toDouble(), mapparam[MapDe].toDouble(), mapparam[MapField].toDouble());
    const auto w = PixToWorld(h, x, y);
    // Eight decimals leave an error of at most 0.000000005 degrees, about 0.00001 pixels on a 1
    // degree chart, far below the 0.001 pixels the tests allow.
    return { QString::number(w->ra, 'f', 8), QString::number(w->de, 'f', 8) };
}

// In order: centre RA and Dec in degrees, field in degrees, limiting magnitude, catalogue, comet
// RA and Dec, comet name. The Map... constants index this list, so the order matters. The comet
// sits at the centre.
const QStringList kTycParams { "150.0", "20.0", "1.0", "12.0", "TYC-2", "150.0", "20.0",
    "C/2020 F3" };
// Same centre and field as kTycParams, so a sky position worked out for one list is valid for the
// other.
const QStringList kUcacParams { "150.0", "20.0", "1.0", "14.0", "UCAC4", "150.0", "20.0",
    "C/2020 F3" };

} // namespace

TEST(ChartParams, LimitAndCatalogue)
{
    // The limit is the comet's magnitude plus 2, to the nearest half and held between 6 and 18:
    // 9.3 gives 11.3 and so 11.5, 10.25 gives 12.25 and so 12.5. Tycho-2 serves up to and
    // including 12.0, UCAC4 anything fainter. The two end values are written without a decimal,
    // and a magnitude that is not a number ends at the faint one.
    struct {
        const char* name;
        double mag;
        QString limit, catalogue;
    } cases[] = {
        { "bright_comet_held_at_6", 3.0, "6", "TYC-2" },
        { "to_the_nearest_half", 9.3, "11.5", "TYC-2" },
        { "whole_limit_in_plain_form", 10.9, "13.0", "UCAC4" },
        { "half_rounds_away_from_zero", 10.25, "12.5", "UCAC4" },
        { "limit_12_is_tycho", 10.0, "12.0", "TYC-2" },
        { "faint_comet_held_at_18", 17.6, "18", "UCAC4" },
        { "negative_magnitude", -5.0, "6", "TYC-2" },
        { "no_magnitude", std::nan(""), "18", "UCAC4" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChartLimit(c.mag), c.limit);
        EXPECT_EQ(ChartCatalogue(ChartLimit(c.mag).toDouble()), c.catalogue);
    }
}

TEST(ChartParams, FieldOfTheInstrument)
{
    // Eyepiece records hold a name, the focal length and the apparent field. The true field is
    // apparent field x eyepiece focal length / telescope focal length, to two decimals: 52 x 26 /
    // 1000 = 1.352 gives 1.35. A telescope without a focal length uses the fixed field in its last
    // entry. In the last case 40 x 4 / 100000 = 0.0016 rounds to 0, which is an error, since a
    // chart needs a width.
    const QStringList eyepiece26 { "Plossl 26", "26", "52" };
    struct {
        const char* name;
        QStringList telescope, eyepiece;
        double field;
        QString error; // part of the message naming the setting
    } cases[] = {
        { "naked_eye", { "Naked Eye", "E", "1", "0" }, {}, 10.0, {} },
        { "focal_length_and_eyepiece", { "Newton", "L", "200", "1000", "", "" }, eyepiece26, 1.35,
            {} },
        { "old_four_field_record", { "Refractor", "R", "80", "400" }, { "Wide", "20", "68" }, 3.4,
            {} },
        { "fixed_zoom_ignores_the_eyepiece", { "Binocular", "B", "50", "", "10", "6.5" }, {}, 6.5,
            {} },
        { "neither_focal_length_nor_zoom", { "Odd", "L", "200", "", "", "" }, eyepiece26, 0,
            "neither a focal length nor a fixed zoom" },
        { "eyepiece_focal_length_text", { "Newton", "L", "200", "1000" }, { "E", "abc", "52" }, 0,
            "Eyepiece focal length" },
        { "eyepiece_focal_length_zero", { "Newton", "L", "200", "1000" }, { "E", "0", "52" }, 0,
            "Eyepiece focal length" },
        { "eyepiece_field_empty", { "Newton", "L", "200", "1000" }, { "E", "26", "" }, 0,
            "Eyepiece apparent field" },
        { "no_eyepiece_selected", { "Newton", "L", "200", "1000" }, { "" }, 0,
            "Eyepiece focal length" },
        { "telescope_focal_length_text", { "Newton", "L", "200", "1m" }, eyepiece26, 0,
            "Telescope focal length" },
        { "fixed_field_missing", { "Binocular", "B", "50", "", "10", "" }, {}, 0,
            "Fixed field of view" },
        { "field_rounds_to_zero", { "Long", "L", "200", "100000" }, { "E", "4", "40" }, 0,
            "rounds to 0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartFieldResult r = ChartField(c.telescope, c.eyepiece);
        // An empty expected error marks a case that must succeed; the field value is compared just
        // for those.
        if (c.error.isEmpty()) {
            EXPECT_TRUE(r.ok()) << r.error.toStdString();
            EXPECT_DOUBLE_EQ(r.field, c.field);
        } else {
            EXPECT_FALSE(r.ok());
            EXPECT_TRUE(r.error.contains(c.error)) << r.error.toStdString();
        }
    }
}

TEST(ChartParams, NewParametersAndWhenTheChartIsOutdated)
{
    // The RA comes in as hours and is stored in degrees: 10.5 x 15 = 157.5. The position is
    // written twice, as chart centre and as comet place, because a new chart is centred on the
    // comet. The Dec is rounded to two decimals.
    EXPECT_EQ(NewMapParams(10.5, 20.126, 1.35, "11.5", "TYC-2", "12P"),
        (QStringList { "157.5", "20.13", "1.35", "11.5", "TYC-2", "157.5", "20.13", "12P" }));
    // Whole numbers keep one decimal ("0.0", "10.0"), while the limit text is taken over as it is.
    EXPECT_EQ(NewMapParams(0.0, -5.0, 10.0, "6", "TYC-2", "C/2012 X1"),
        (QStringList { "0.0", "-5.0", "10.0", "6", "TYC-2", "0.0", "-5.0", "C/2012 X1" }));
    const QStringList p = NewMapParams(10.0, 20.0, 1.0, "12.0", "TYC-2", "12P");
    struct {
        const char* name;
        QStringList params;
        QString comet, date, time;
        bool outdated;
    } cases[] = {
        { "no_parameters", {}, "12P", "2024/03/05", "21:07", true },
        { "same_comet_date_time", p, "12P", "2024/03/05", "21:07", false },
        { "other_comet", p, "13P", "2024/03/05", "21:07", true },
        { "other_date", p, "12P", "2024/03/06", "21:07", true },
        { "other_time", p, "12P", "2024/03/05", "21:08", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last two arguments are the date and time the chart was made for. They are passed
        // separately because the parameter list holds the comet's name but no time.
        EXPECT_EQ(
            ChartOutdated(c.params, c.comet, c.date, c.time, "2024/03/05", "21:07"), c.outdated);
    }
}

TEST(ChartParams, MapParametersDialogTexts)
{
    // RA 0 to 360 and Dec -90 to 90 include their ends; the size must be above 0 and may reach 90.
    // "nan" has a case of its own because each comparison with it is false, so a plain test for
    // too small or too large would let it through.
    struct {
        const char* name;
        QString ra, de, size, limit;
        QString field; // the label the error names; empty when accepted
    } cases[] = {
        { "ordinary", "150.25", "20.5", "1.0", "12.5", {} },
        { "ra_0_dec_minus_90", "0", "-90", "0.01", "6", {} },
        { "ra_360_dec_90_size_90", "360", "90", "90", "18", {} },
        { "ra_above_360", "360.01", "20", "1", "12", "Map center RA(deg)" },
        { "ra_negative", "-0.5", "20", "1", "12", "Map center RA(deg)" },
        { "ra_text", "10h", "20", "1", "12", "Map center RA(deg)" },
        { "dec_above_90", "150", "90.5", "1", "12", "Map center DE(deg)" },
        { "dec_empty", "150", "", "1", "12", "Map center DE(deg)" },
        { "size_zero", "150", "20", "0", "12", "Map size(deg)" },
        { "size_above_90", "150", "20", "90.1", "12", "Map size(deg)" },
        { "size_nan", "150", "20", "nan", "12", "Map size(deg)" },
        { "limit_text", "150", "20", "1", "twelve", "Limit mag" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString error = MapParamsError(c.ra, c.de, c.size, c.limit);
        if (c.field.isEmpty())
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        else
            EXPECT_TRUE(error.startsWith(c.field)) << error.toStdString();
    }
}

TEST(ChartParams, ScaleBar)
{
    // The expected labels fit field / 2.2, rounded down. For 5 degrees that is 2.27, so "2 deg";
    // for 1 degree it is 27.3 arcmin, cut to whole tens as "20 arcmin"; below ten arcmin whole
    // ones are kept, so 0.36 degrees gives 9.8 and then 9. The length is the labelled angle in
    // chart pixels, angle / field x 2048, so the bar always agrees with its rounded label.
    struct {
        const char* name;
        double field;
        QString label;
        double length;
    } cases[] = {
        { "one_degree", 1.0, "20 arcmin", 2048.0 / 3.0 },
        { "five_degrees", 5.0, "2 deg", 2.0 * 2048.0 / 5.0 },
        { "ten_degrees", 10.0, "4 deg", 4.0 * 2048.0 / 10.0 },
        { "s_exactly_1", 2.2, "60 arcmin", 2048.0 / 2.2 },
        { "small_field_whole_arcmin", 0.3, "8 arcmin", 8.0 / 60.0 * 2048.0 / 0.3 },
        { "just_below_tens", 0.36, "9 arcmin", 9.0 / 60.0 * 2048.0 / 0.36 },
        { "tiny_field_arcsec", 0.03, "49 arcsec", 49.0 / 3600.0 * 2048.0 / 0.03 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScaleBar bar = ChartScaleBar(c.field);
        EXPECT_EQ(bar.label, c.label);
        EXPECT_NEAR(bar.length, c.length, 1e-9);
        EXPECT_GT(bar.length, 0.0);
    }
}

TEST(ChartParams, DiscRadius)
{
    // The radius is 2 x the rounded difference between limit and magnitude, plus 1: 12.0 - 9.5 =
    // 2.5 rounds to 3 and gives 7. A star just under the limit still gets radius 1.
    EXPECT_EQ(DiscRadius(12.0, 9.5), 7.0);
    EXPECT_EQ(DiscRadius(12.0, 11.7), 1.0);
    EXPECT_EQ(DiscRadius(12.0, 11.5), 3.0); // 0.5 rounds away from zero
    EXPECT_EQ(DiscRadius(14.0, 6.2), 17.0);
}

// Tycho-2 rows as the service may send them, in catalogue order (TYC1..3
// first, so rows start with blanks): a row without BT and rows whose pieces
// are not numbers are skipped; magnitude and position bounds are strict.
TEST(GenerateMap, TychoAnswerInCatalogueOrder)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    const QList<Column> cols { { "TYC1", 4 }, { "TYC2", 5 }, { "TYC3", 1 }, { "_r", 8 },
        { "_RAJ2000", 12 }, { "_DEJ2000", 12 }, { "VTmag", 6 }, { "BTmag", 6 } };
    // Takes the place in chart pixels, so that rows can be set half a pixel inside or outside an
    // edge. TYC1 differs from row to row and tells in the result which rows were kept.
    auto row = [&](const QString& t1, double x, double y, const QString& vt, const QString& bt) {
        const QStringList sky = skyAt(kTycParams, x, y);
        return QStringList { t1, "1047", "1", "0.100000", sky[0], sky[1], vt, bt };
    };
    server.serve("/viz-bin/asu-txt",
        vizierAnswer(cols,
            {
                row("866", 1024, 768, "9.500", "10.500"), // kept, disc radius 7
                row("867", 300, 200, "11.700", "12.000"), // kept, radius 1
                row("868", 500, 500, "12.000", "12.500"), // magnitude = limit: not shown
                row("869", 600, 600, "10.100", ""), // no BT: skipped
                row("87x", 700, 700, "10.100", "10.900"), // TYC1 not a number
                row("870", 0.5, 100, "10.000", "10.500"), // just inside at the left
                row("871", -0.5, 100, "10.000", "10.500"), // just outside
                row("872", 2047.5, 1535.5, "10.000", "10.500"), // just inside
                row("873", 2048.5, 700, "10.000", "10.500"), // outside on the right
                row("874", 1000, 1536.5, "10.000", "10.500"), // below the chart
            }));
    PointServicesAt(server);
    const ChartMap map = GenerateMap(kTycParams, {});
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_TRUE(server.requests()[0].contains("-source=I/259/tyc2&-c=150.0,20.0&-c.bd=1.0"));
    QStringList names;
    for (const ChartStar& s : map.pickable)
        names << s.designation;
    // The stars keep the order of the rows. The chart is 2048 x 1536 pixels, so x = 2047.5 and y =
    // 1535.5 are still on it.
    EXPECT_EQ(names,
        (QStringList { "TYC 866-1047-1", "TYC 867-1047-1", "TYC 870-1047-1", "TYC 872-1047-1" }));
    ASSERT_EQ(map.pickable.size(), 4);
    EXPECT_NEAR(map.pickable[0].x, 1024, 1e-3);
    EXPECT_NEAR(map.pickable[0].y, 768, 1e-3);
    EXPECT_NEAR(map.pickable[1].x, 300, 1e-3);
    EXPECT_NEAR(map.pickable[1].y, 200, 1e-3);
    EXPECT_DOUBLE_EQ(map.pickable[0].mag, 9.5);
    // B-V is 0.85 x (BT - VT): 10.5 - 9.5 = 1.0 gives 0.85, and 12.0 - 11.7 = 0.3 gives 0.255. The
    // star's magnitude stays VT itself, as the line above shows.
    EXPECT_NEAR(map.pickable[0].bv, 0.85, 1e-12);
    EXPECT_NEAR(map.pickable[1].bv, 0.85 * 0.3, 1e-12);
    EXPECT_TRUE(map.supplementary.isEmpty());
    // Negative because RA grows to the left; the size is the 1 degree field spread over 2048
    // pixels.
    EXPECT_EQ(map.header.number("CDELT1"), -1.0 / 2048);
    // The cache records which parameters its rows were fetched for; later calls compare against
    // them to decide on a new download.
    EXPECT_EQ(map.cache.mapparam, kTycParams);
}

// APASS rows with B-V before V (the service's catalogue order) and UCAC4
// rows of exactly four pieces: APASS rows with a missing or unreadable
// piece are skipped, every UCAC4 row on the chart under the limit is a
// supplementary star.
TEST(GenerateMap, ApassAndUcacAnswers)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    const QList<Column> apassCols { { "_r", 8 }, { "_RAJ2000", 12 }, { "_DEJ2000", 12 },
        { "B-V", 6 }, { "Vmag", 6 } };
    // An empty bv or v becomes a blank cell, so the line splits into four pieces instead of five.
    // The count alone then does not tell which of the two is absent.
    auto apass = [&](const QString& r, double x, double y, const QString& bv, const QString& v) {
        const QStringList sky = skyAt(kUcacParams, x, y);
        return QStringList { r, sky[0], sky[1], bv, v };
    };
    // Both catalogues are asked under the same path, so the query text tells the two answers
    // apart; mid(1) drops its first character.
    server.serve("/viz-bin/asu-txt", QString(ChartApassQuery(150.0, 20.0, 1.0)).mid(1),
        vizierAnswer(apassCols,
            {
                apass("0.001000", 1000, 700, "0.650", "12.100"),
                apass("0.002000", 1100, 800, "", "12.300"), // no B-V
                apass("0.003000", 1200, 900, "0.500", "ab.c"), // V not a number
                apass("0.004000", 1300, 1000, "0.400", ""), // no V
                apass("0.005000", 1400, 1100, "1.100", "13.900"),
                apass("0.006000", 1500, 1200, "0.900", "14.000"), // at the limit
            }));
    const QList<Column> ucacCols { { "_r", 8 }, { "_RAJ2000", 12 }, { "_DEJ2000", 12 },
        { "f.mag", 6 } };
    QList<QStringList> ucac;
    // Places the stars on a diagonal from (100, 100) to (1700, 1300), all on the chart, with
    // magnitudes 10 to 14. The last one can therefore be left out for its magnitude alone.
    for (int i = 0; i < 5; ++i) {
        const QStringList sky = skyAt(kUcacParams, 100 + 400 * i, 100 + 300 * i);
        ucac << QStringList { QString::number(0.01 * (i + 1), 'f', 6), sky[0], sky[1],
            QString::number(10.0 + i, 'f', 3) };
    }
    server.serve("/viz-bin/asu-txt", QString(ChartUcacQuery(150.0, 20.0, 1.0)).mid(1),
        vizierAnswer(ucacCols, ucac));
    PointServicesAt(server);
    const ChartMap map = GenerateMap(kUcacParams, {});
    // A UCAC4 chart needs two downloads: APASS for the stars to pick and UCAC4 for the
    // supplementary ones.
    ASSERT_EQ(server.requestCount(), 2);
    ASSERT_EQ(map.pickable.size(), 2);
    // These rows carry no star number, so the designation is built from the text in the _r column.
    EXPECT_EQ(map.pickable[0].designation, "APASS 0.001000");
    EXPECT_DOUBLE_EQ(map.pickable[0].mag, 12.1);
    EXPECT_DOUBLE_EQ(map.pickable[0].bv, 0.65);
    EXPECT_NEAR(map.pickable[0].x, 1000, 1e-3);
    EXPECT_EQ(map.pickable[1].designation, "APASS 0.005000");
    EXPECT_DOUBLE_EQ(map.pickable[1].bv, 1.1);
    // Four-piece rows: 10, 11, 12, 13 are under the limit 14, 14 is not.
    ASSERT_EQ(map.supplementary.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(map.supplementary[i].mag, 10.0 + i);
        EXPECT_NEAR(map.supplementary[i].x, 100 + 400 * i, 1e-3);
        EXPECT_NEAR(map.supplementary[i].y, 100 + 300 * i, 1e-3);
    }
}

// Local catalogue lines (no heading) in the fixed order: "id RA Dec V B-V"
// and "id RA Dec VT BT TYC1 TYC2 TYC3".
TEST(GenerateMap, LocalLinesInTheFixedOrder)
{
    // All lines use this one position, which is on the chart, so a line is dropped for its form
    // and not for its place.
    const QStringList sky = skyAt(kUcacParams, 1500, 400);
    const QString at = sky.join(' ');
    ChartRows apass { { "# a comment", "12345 " + at + " 12.85 0.65", "short " + at + " 12.0",
                          "bad " + at + " x 0.5", " 777 " + at + " 12.0 0.5" },
        kUcacParams, {}, {} };
    ChartMap map;
    // The rows are handed over directly here, without GenerateMap(), so the test has to set the
    // header itself before the stars are read.
    map.header = ChartHeader(150.0, 20.0, 1.0);
    ChartStarsFromRows(kUcacParams, apass, map);
    ASSERT_EQ(map.pickable.size(), 1); // a line starting with a blank is not data
    EXPECT_EQ(map.pickable[0].designation, "APASS 12345");
    EXPECT_DOUBLE_EQ(map.pickable[0].mag, 12.85);
    EXPECT_NEAR(map.pickable[0].x, 1500, 1e-3);
    EXPECT_NEAR(map.pickable[0].y, 400, 1e-3);

    // The second line lacks BT and the third lacks TYC3. Each has seven pieces instead of eight,
    // and neither may be read with its values shifted by one.
    ChartRows tyc { { "866-1047-1 " + at + " 10.5 11.2 866 1047 1",
                        "866-1-1 " + at + " 10.5 866 1 1", "866-2-1 " + at + " 10.5 11.0 866 2" },
        kTycParams, {}, {} };
    ChartMap tmap;
    tmap.header = map.header;
    ChartStarsFromRows(kTycParams, tyc, tmap);
    ASSERT_EQ(tmap.pickable.size(), 1);
    EXPECT_EQ(tmap.pickable[0].designation, "TYC 866-1047-1");
    EXPECT_NEAR(tmap.pickable[0].bv, 0.85 * 0.7, 1e-12);
}

// When the cached rows serve the new parameters and when they are fetched
// again; a failed or empty download is not kept.
TEST(GenerateMap, CatalogueCache)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    const QList<Column> cols { { "_r", 8 }, { "_RAJ2000", 12 }, { "_DEJ2000", 12 }, { "VTmag", 6 },
        { "BTmag", 6 }, { "TYC1", 4 }, { "TYC2", 5 }, { "TYC3", 1 } };
    const QStringList sky = skyAt(kTycParams, 1024, 768);
    server.serve("/viz-bin/asu-txt",
        vizierAnswer(cols, { { "0.000001", sky[0], sky[1], "9.000", "9.500", "1", "2", "3" } }));
    PointServicesAt(server);
    const ChartMap first = GenerateMap(kTycParams, {});
    ASSERT_EQ(server.requestCount(), 1);
    ASSERT_EQ(first.pickable.size(), 1);

    // Takes the list by value and changes the copy, so the shared constant stays as it is for the
    // next case.
    auto with = [](QStringList p, int i, const QString& v) {
        p[i] = v;
        return p;
    };
    // Cached rows serve a chart that asks for no more than they cover: same catalogue and centre,
    // with field and limit no larger than the 1.0 and 12.0 they were fetched for. A fainter limit
    // or a wider field would lack stars. The centre is compared as numbers, so "20" equals "20.0",
    // and the comet's name plays no part because it does not change the stars.
    struct {
        const char* name;
        QStringList params;
        bool fetches;
    } cases[] = {
        { "same_parameters", kTycParams, false },
        { "limit_raised_11.5_to_12.5", with(kTycParams, MapLimit, "12.5"), true },
        { "limit_lowered", with(kTycParams, MapLimit, "11.5"), false },
        { "smaller_field", with(kTycParams, MapField, "0.5"), false },
        { "larger_field", with(kTycParams, MapField, "1.5"), true },
        { "centre_moved", with(kTycParams, MapRa, "150.1"), true },
        { "same_centre_other_text", with(kTycParams, MapDe, "20"), false },
        { "other_catalogue", with(kTycParams, MapCatalogue, "UCAC4"), true },
        { "other_comet_only", with(kTycParams, MapComet, "12P"), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        // Each case starts from the first chart's cache, so the outcome does not depend on the
        // order of the cases.
        const ChartMap m = GenerateMap(c.params, first.cache);
        EXPECT_EQ(server.requestCount() > 0, c.fetches);
        // After a reuse the cache keeps the parameters of the real download, not the narrower ones
        // just asked for. Otherwise going back to the wider chart would fetch rows that are
        // already there.
        EXPECT_EQ(m.cache.mapparam, c.fetches ? c.params : kTycParams);
    }

    // A download that fails, or brings no data line, is asked again.
    for (const char* what : { "failure", "empty" }) {
        SCOPED_TRACE(what);
        if (QString(what) == "failure")
            server.serveStatus("/viz-bin/asu-txt", 500);
        else
            server.serve("/viz-bin/asu-txt", "#\n#INFO nothing found\n\n#END#\n");
        server.clearRequests();
        const ChartMap failed = GenerateMap(kTycParams, {});
        EXPECT_TRUE(failed.pickable.isEmpty());
        EXPECT_TRUE(failed.cache.mapparam.isEmpty());
        // The cache returned by the failed call is passed on, as a caller would do. Its empty
        // parameters match nothing, so the second call asks again, which makes two requests.
        GenerateMap(kTycParams, failed.cache);
        EXPECT_EQ(server.requestCount(), 2);
    }
    // Neither the failed download nor the empty answer brings up a message; the chart just has no
    // stars.
    EXPECT_TRUE(shown.messages.isEmpty());
}

TEST(GenerateMap, ParametersThatAreNotNumbersGiveNoChart)
{
    TempWorkDir work;
    PointServicesAtNothing();
    QStringList p = kTycParams;
    p[MapField] = "one";
    const ChartMap map = GenerateMap(p, {});
    // An empty header is how the result shows that there is no chart, as opposed to a chart
    // without stars.
    EXPECT_TRUE(map.header.isEmpty());
    EXPECT_TRUE(map.pickable.isEmpty());
}

TEST(ChartParams, CometChartPosition)
{
    const FitsHeader h = ChartHeader(150.0, 20.0, 1.0);
    QStringList p = kTycParams;
    const ChartPoint centre = GetComaXY(h, p);
    // With the comet at the chart centre the result is exactly half of 2048 x 1536.
    EXPECT_EQ(centre.x, 1024.0);
    EXPECT_EQ(centre.y, 768.0);
    // The centre moved half a degree to the east: the comet is west of it,
    // right of the centre.
    const FitsHeader moved = ChartHeader(150.5, 20.0, 1.0);
    // The list has to name the same centre as the header, while the comet's own entries stay at RA
    // 150.
    p[MapRa] = "150.5";
    const ChartPoint c = GetComaXY(moved, p);
    const auto want = WorldtoPix(moved, 150.0, 20.0);
    EXPECT_NEAR(c.x, want->x, 1e-9);
    EXPECT_NEAR(c.y, want->y, 1e-9);
    // Half a degree of RA shrinks by cos(20 degrees) to 0.47 degrees, about 962 pixels, so x is
    // near 1986. The 2 pixels allow for the curvature of the projection, which this flat estimate
    // leaves out.
    EXPECT_NEAR(c.x, 1024 + 0.5 * std::cos(20 * M_PI / 180) * 2048, 2.0);
    // A comet that cannot be projected (the other side of the sky), or a
    // position that is not a number: the centre.
    p[MapCometRa] = "330.0";
    p[MapCometDe] = "-20.0";
    EXPECT_EQ(GetComaXY(moved, p).x, 1024.0);
    p[MapCometRa] = "abc";
    EXPECT_EQ(GetComaXY(moved, p).y, 768.0);
}
