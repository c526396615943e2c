#include "stars/stardata.h"
#include "stars/zonecatalog.h"
#include "support/workdir.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Writes all 36 zone files of `dir` (empty), then the given contents.
void makeCatalogue(const TempWorkDir& work, const QString& dir,
    const QList<QPair<QString, QByteArray>>& contents = {}, const QString& skip = {})
{
    for (int k = -18; k <= 17; ++k)
        if (ZoneFileName(k) != skip)
            work.write(dir + "/" + ZoneFileName(k), "");
    for (const auto& [name, text] : contents)
        work.write(dir + "/" + name, text);
}

QStringList ids(const std::vector<QByteArray>& records)
{
    QStringList out;
    for (const QByteArray& r : records)
        out << QString::fromLatin1(r)
                   .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)
                   .value(0);
    return out;
}

} // namespace

TEST(ZoneCatalog, FileNamesRunFromZm90ToZp85)
{
    EXPECT_EQ(ZoneFileName(-18), "zm90.txt");
    EXPECT_EQ(ZoneFileName(-1), "zm5.txt");
    EXPECT_EQ(ZoneFileName(0), "zp0.txt");
    EXPECT_EQ(ZoneFileName(17), "zp85.txt");
}

TEST(ZoneCatalog, ZoneChoice)
{
    struct {
        const char* name;
        double de, field;
        QList<int> zones;
    } cases[] = {
        { "dec_minus_0.1", -0.1, 0.5, { -1, 0 } },
        { "dec_89.5", 89.5, 2.0, { 17 } },
        { "dec_minus_89.5", -89.5, 2.0, { -18 } },
        { "inside_one_zone", 12.0, 1.0, { 2 } },
        { "negative_field_uses_size", 9.9, -0.4, { 1, 2 } },
        { "wide_field", 0.0, 11.0, { -2, -1, 0, 1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZoneRange(c.de, c.field), c.zones);
    }
    QStringList names;
    for (int k : ZoneRange(-0.1, 0.5))
        names << ZoneFileName(k);
    EXPECT_EQ(names, (QStringList { "zm5.txt", "zp0.txt" }));
}

TEST(ZoneCatalog, CatCheckNeedsAll36Files)
{
    TempWorkDir work;
    EXPECT_FALSE(catCheck("./16-olvekdr10/"));
    makeCatalogue(work, "16-olvekdr10", {}, "zp45.txt");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(catCheck("./16-olvekdr10/"));
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said, "Missing file: ./16-olvekdr10/zp45.txt\n");
    makeCatalogue(work, "14-olvekdr10");
    EXPECT_TRUE(catCheck("./14-olvekdr10/"));
    EXPECT_TRUE(catCheck("./14-olvekdr10"));
}

TEST(ZoneCatalog, BoxFilterWrapsAroundRaZero)
{
    TempWorkDir work;
    // RA 359.5, field 2: 358.5..360 and 0..0.5 degrees of RA are kept, the
    // part across 0 after the rest.
    makeCatalogue(work, "cat",
        { { "zp0.txt",
            "a0 0.0 1.0 1 1 1 1 1\n"
            "b 358.4 1.0 1 1 1 1 1\n"
            "c 358.5 1.0 1 1 1 1 1\n"
            "d 359.9 1.9 1 1 1 1 1\n"
            "e 0.5 0.1 1 1 1 1 1\n"
            "f 0.6 1.0 1 1 1 1 1\n"
            "g 359.0 2.1 1 1 1 1 1\n"
            "h 360.0 1.0 1 1 1 1 1\n" } });
    std::vector<QByteArray> records;
    ASSERT_TRUE(ReadZoneRecords("cat", 359.5, 1.0, 2.0, records));
    EXPECT_EQ(ids(records), (QStringList { "c", "d", "h", "a0", "e" }));

    const RaDeBox box(0.2, 0.0, 1.0); // 359.7 .. 360 wrapped
    EXPECT_EQ(FilterRADE(box, 0.0, 0.0), 1);
    EXPECT_EQ(FilterRADE(box, 359.8, 0.0), 2);
    EXPECT_EQ(FilterRADE(box, 359.6, 0.0), 0);
    EXPECT_EQ(FilterRADE(box, 0.2, 0.51), 0);
}

TEST(ZoneCatalog, MalformedLinesAreSkipped)
{
    TempWorkDir work;
    makeCatalogue(work, "cat",
        { { "zp10.txt",
            "\n"
            "good1 150.0 12.0 13 12 12 12 12\r\n"
            "   \n"
            "short\n"
            "bad_ra abc 12.0 13 12 12 12 12\n"
            "bad_dec 150.0 12.x 13 12 12 12 12\n"
            "glued 150.0,12.0 13 12\n"
            "\tgood2\t150.1\t+12.1 13 12 12 12 12\n"
            "good3 150.2 12.2" } });
    std::vector<QByteArray> records;
    ASSERT_TRUE(ReadZoneRecords("cat", 150.0, 12.0, 1.0, records));
    EXPECT_EQ(ids(records), (QStringList { "good1", "good2", "good3" }));
    EXPECT_FALSE(records[0].endsWith('\r'));
}

TEST(ZoneCatalog, ZonesAreReadInOrderAcrossTheirBoundary)
{
    TempWorkDir work;
    makeCatalogue(work, "cat",
        { { "zm5.txt", "s1 10.0 -0.2 1 1 1 1 1\ns2 10.0 -0.4 1 1 1 1 1\n" },
            { "zp0.txt", "n1 10.1 0.1 1 1 1 1 1\nn2 10.0 0.2 1 1 1 1 1\n" } });
    std::vector<QByteArray> records;
    ASSERT_TRUE(ReadZoneRecords("cat", 10.0, -0.1, 0.5, records));
    EXPECT_EQ(ids(records), (QStringList { "s1", "n1" }));
}

TEST(ZoneCatalog, UnreadableZoneFileIsReported)
{
    TempWorkDir work;
    makeCatalogue(work, "cat", {}, "zp10.txt");
    QDir().mkpath("cat/zp10.txt"); // a folder in its place
    std::vector<QByteArray> records;
    QString error;
    EXPECT_FALSE(ReadZoneRecords("cat", 150.0, 12.0, 1.0, records, &error));
    EXPECT_TRUE(error.contains("zp10.txt"));
}

TEST(ZoneCatalog, ChartLinesFromLocalRecords)
{
    const std::vector<QByteArray> apass { "12345 150.01 12.02 13.5 12.85 13.1 12.7 12.6",
        "bad 150.0 12.0 x 12.0", "short 150.0 12.0 13.0" };
    EXPECT_EQ(LocalApassChartLines(apass), QStringList { "12345 150.01 12.02 12.85 0.65" });
    const std::vector<QByteArray> tyc { "866-1047-1 150.01 12.02 10.5 11.2", "8661047 150 12 10 11",
        "866-2-1 150 12 10" };
    EXPECT_EQ(
        LocalTycChartLines(tyc), QStringList { "866-1047-1 150.01 12.02 10.5 11.2 866 1047 1" });
}

// Every star of a zone catalogue that falls on a 1-degree finder chart is
// read, at the equator, at Dec 60 (where the chart spans 2 degrees of RA and
// runs over RA 0) and round the pole. The catalogue is a grid of stars wider
// than the chart, written to the zone files by declination.
TEST(ZoneCatalog, BoxKeepsEveryStarOfTheChart)
{
    struct {
        const char* name;
        double ra, de;
        double raSpan, raStep, deStep; // grid: ra +- raSpan, de +- 1.2 (degrees)
        bool wider; // the chart reaches more than f/2 from its centre in RA
    } cases[] = {
        { "dec_0", 180.0, 0.0, 1.5, 0.01, 0.01, false },
        { "dec_60_across_ra_0", 0.3, 60.0, 2.5, 0.02, 0.02, true },
        { "dec_minus_60", 200.0, -60.0, 2.5, 0.02, 0.02, true },
        { "dec_89.5", 100.0, 89.5, 180.0, 1.0, 0.01, true },
    };
    const double field = 1.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempWorkDir work;
        QMap<int, QByteArray> zones;
        QStringList onChart;
        bool beyondHalfField = false; // a star the old RA +- f/2 box lost
        const auto projection = SkyProjection::FromHeader(ChartHeader(c.ra, c.de, field));
        ASSERT_TRUE(projection.has_value());
        int n = 0;
        for (int j = -int(1.2 / c.deStep); j <= int(1.2 / c.deStep); ++j) {
            const double de = c.de + j * c.deStep;
            if (de > 90.0 || de < -90.0)
                continue;
            for (int i = -int(c.raSpan / c.raStep); i < int(c.raSpan / c.raStep); ++i) {
                const double ra = std::fmod(c.ra + i * c.raStep + 360.0, 360.0);
                const QByteArray id = "s" + QByteArray::number(++n);
                zones[int(std::floor(de / 5.0))] += id + ' ' + QByteArray::number(ra, 'f', 6) + ' '
                    + QByteArray::number(de, 'f', 6) + " 12.0 11.5\n";
                const auto p = projection->toPixel(ra, de);
                if (p && p->x > 0 && p->x < 2048 && p->y > 0 && p->y < 1536) {
                    onChart << QString::fromLatin1(id);
                    double d = std::fabs(ra - c.ra);
                    d = std::min(d, 360.0 - d);
                    beyondHalfField = beyondHalfField || d > field / 2;
                }
            }
        }
        QList<QPair<QString, QByteArray>> contents;
        for (auto it = zones.cbegin(); it != zones.cend(); ++it)
            contents.append({ ZoneFileName(it.key()), it.value() });
        makeCatalogue(work, "cat", contents);
        std::vector<QByteArray> records;
        ASSERT_TRUE(ReadZoneRecords("cat", c.ra, c.de, field, records));
        const QStringList read = ids(records);
        const QSet<QString> kept(read.cbegin(), read.cend());
        ASSERT_GT(onChart.size(), 1000);
        EXPECT_EQ(beyondHalfField, c.wider);
        int lost = 0;
        for (const QString& id : onChart)
            lost += kept.contains(id) ? 0 : 1;
        EXPECT_EQ(lost, 0) << "of " << onChart.size();
    }
}

// A zone file larger than the reading buffer: the records are those a scan
// of the whole text finds, in file order, also for lines cut at the ends of
// the pieces read, a line longer than the buffer and a last line without a
// line end.
TEST(ZoneCatalog, LargeZoneFileIsReadAsOneText)
{
    TempWorkDir work;
    QByteArray text;
    for (int i = 0; text.size() < 5 * 1024 * 1024; ++i) {
        // Every line of another length, so that the pieces cut lines
        // anywhere; Dec 11.9-12.1, RA around 150.
        text += QByteArray::number(30000000 + i) + ' '
            + QByteArray::number(149.5 + (i % 997) / 997.0, 'f', 6) + ' '
            + QByteArray::number(11.9 + (i % 13) / 65.0, 'f', 5) + ' ' + QByteArray(i % 37, '7')
            + "\r\n";
        if (i == 20000)
            text += "40000000 150.0 12.0 " + QByteArray(3 * 1024 * 1024, 'x') + '\n';
    }
    text += "50000000 150.1 12.01 last";
    makeCatalogue(work, "cat", { { "zp10.txt", text } });

    const RaDeBox box(150.0, 12.0, 0.5);
    std::vector<QByteArray> first, wrapped;
    ScanZoneText(std::string_view(text.constData(), text.size()), box, first, wrapped);
    ASSERT_GT(first.size(), 10000u);
    std::vector<QByteArray> records;
    ASSERT_TRUE(ReadZoneRecords("cat", 150.0, 12.0, 0.5, records));
    EXPECT_EQ(records, first);
    EXPECT_TRUE(records.back().startsWith("50000000"));
    EXPECT_EQ(std::count_if(records.begin(), records.end(),
                  [](const QByteArray& r) { return r.startsWith("40000000"); }),
        1);
}

// A box across RA 0 on a large file: the records of both sides of RA 0
// come in file order, the first side before the wrapped one, as from one
// scan of the whole text.
TEST(ZoneCatalog, LargeFileAcrossRaZeroKeepsFileOrder)
{
    TempWorkDir work;
    QByteArray text;
    for (int i = 0; text.size() < 3 * 1024 * 1024; ++i) {
        const double ra = (i % 3 == 0) ? 359.8 + (i % 89) / 500.0
            : (i % 3 == 1)             ? (i % 71) / 400.0
                                       : 180.0;
        text += QByteArray::number(60000000 + i) + ' ' + QByteArray::number(ra, 'f', 6) + ' '
            + QByteArray::number(11.95 + (i % 7) / 70.0, 'f', 5) + ' ' + QByteArray(i % 29, '5')
            + '\n';
    }
    makeCatalogue(work, "cat", { { "zp10.txt", text } });

    const RaDeBox box(0.05, 12.0, 0.5);
    ASSERT_LT(box.raLo, 0.0); // the box runs across RA 0
    std::vector<QByteArray> first, wrapped;
    ScanZoneText(std::string_view(text.constData(), text.size()), box, first, wrapped);
    ASSERT_GT(first.size(), 1000u);
    ASSERT_GT(wrapped.size(), 1000u);
    std::vector<QByteArray> expected = first;
    expected.insert(expected.end(), wrapped.begin(), wrapped.end());
    std::vector<QByteArray> records;
    ASSERT_TRUE(ReadZoneRecords("cat", 0.05, 12.0, 0.5, records));
    EXPECT_EQ(records, expected);
}

// RA fields of every spelling: a record is kept exactly when its RA and Dec
// fields read as numbers put it in the box, whatever its whole degrees say.
TEST(ZoneCatalog, RaFieldsOfEverySpellingAreReadAsNumbers)
{
    const char* spellings[] = { "150.1", "+150.1", "150", "150.", "149.99999", "149.5e0", "1.5e2",
        "15.01e1", "0150.1", "-150.1", "150.1x", "150.1\t", "000000000150.1", "149", "151",
        "150.2600000001", "149.7399999999", "nan", "inf", "1e-300", "359.99", "0.0" };
    std::string text;
    for (const char* ra : spellings)
        text += std::string("id ") + ra + " 12.0 rest\n";
    for (const RaDeBox& box :
        { RaDeBox(150.0, 12.0, 0.5), RaDeBox(359.9, 12.0, 0.5), RaDeBox(0.1, 12.0, 0.5) }) {
        std::vector<QByteArray> first, wrapped;
        ScanZoneText(text, box, first, wrapped);
        std::vector<QByteArray> expectFirst, expectWrapped;
        for (const char* ra : spellings) {
            const std::string line = std::string("id ") + ra + " 12.0 rest";
            const auto fields = SplitFields(line);
            const auto value = FieldNumber(fields[1]);
            // A field that is a number up to a blank counts as one.
            double v = 0.0;
            const std::string_view f = fields[1];
            const char* b = f.data() + (f.front() == '+' ? 1 : 0);
            const bool number
                = value || (std::from_chars(b, f.data() + f.size(), v).ptr == f.data() + f.size());
            if (!number)
                continue;
            const int group = FilterRADE(box, value ? *value : v, 12.0);
            if (group == 1)
                expectFirst.emplace_back(line.c_str());
            else if (group == 2)
                expectWrapped.emplace_back(line.c_str());
        }
        EXPECT_EQ(first, expectFirst);
        EXPECT_EQ(wrapped, expectWrapped);
    }
}
