// The fixed reference tables, GetSunMag and retsrc.
#include "config/reftables.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(RefTables, SizesAndOrderedLists)
{
    struct Row {
        const char* name;
        qsizetype size;
        qsizetype expected;
    };
    // Cameras has 38 entries for 40 rows because a map holds one entry per key: three rows with
    // the same description become one, and 40 - 2 = 38.
    const Row rows[] = {
        { "Telescopes", Telescopes().size(), 22 },
        { "Cameras (40 rows, three with one description)", Cameras().size(), 38 },
        { "CCDChips", CCDChips().size(), 32 },
        { "MagSources", MagSources().size(), 7 },
        { "Filters", Filters().size(), 8 },
        { "Corrections", Corrections().size(), 6 },
        { "Methods", Methods().size(), 3 },
        { "Extinct", Extinct().size(), 4 },
        { "Colorlist", Colorlist().size(), 51 },
        { "Markers", Markers().size(), 15 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.size, row.expected);
    }
    // Comparing whole lists checks the order too, which the sizes above cannot do.
    EXPECT_EQ(Methods(), (QStringList { "Morris", "Sidgwick", "Bobrovnikoff" }));
    EXPECT_EQ(Extinct(), (QStringList { "No Extinction", "Winter", "Spring/Autumn", "Summer" }));
}

TEST(RefTables, CodeMapEntries)
{
    struct Row {
        const char* table;
        const QMap<QString, QString>& map;
        QString description;
        QString code;
    };
    // The final blanks in two telescope descriptions belong to the key, so a lookup must not trim
    // them. Where several rows share a description, the code of the last one stays: FL9 for Finger
    // Lakes Instrumentation.
    const Row rows[] = {
        { "telescope with a final blank", Telescopes(), "Coronagraph ", "G" },
        { "telescope with a final blank", Telescopes(), "Klevtsov-Cassegrain ", "K" },
        { "telescope", Telescopes(), "1x monocular - 2 identical lenses", "N" },
        { "telescope", Telescopes(), "Ritchey-Chretien telescope", "Y" },
        { "camera rows collapsed to the last", Cameras(), "Finger Lakes Instrumentation", "FL9" },
        { "camera, mixed case code", Cameras(), "APOGEE AP47p", "Ap4" },
        { "camera", Cameras(), "Starlight Xpress SXV-H9", "SXV" },
        { "camera", Cameras(), "a Russian CCD camera", "S1C" },
        { "chip", CCDChips(), "APS-C CMOS for Canon Kiss Digital camera", "CAC" },
        { "chip", CCDChips(), "Tektronik TK-1024-AV", "TK2" },
        { "chip stored without its comma", CCDChips(), "thinned TK1024 - Tektronik 1K 1024x1024",
            "TK1" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.table) + ": " + row.description.toStdString());
        // The lookup is checked in both directions. QMap::value gives an empty string for an
        // unknown key, so a missing description fails the comparison with its code.
        EXPECT_EQ(row.map.value(row.description), row.code);
        EXPECT_EQ(DescriptionForCode(row.map, row.code), row.description);
    }
    EXPECT_FALSE(Telescopes().contains("Coronagraph"));
    EXPECT_FALSE(DescriptionForCode(Telescopes(), "E").has_value()); // Naked Eye is not a type
    // FLD and FLI must not be found, as only FL9 is left for the camera rows that share a
    // description.
    EXPECT_FALSE(DescriptionForCode(Cameras(), "FLD").has_value());
    EXPECT_FALSE(DescriptionForCode(Cameras(), "FLI").has_value());
    EXPECT_FALSE(CCDChips().contains("thinned TK1024, Tektronik 1K 1024x1024"));
}

TEST(RefTables, DescriptionsCanBeStoredAndCodesHaveTheirLength)
{
    struct Row {
        const char* table;
        const QMap<QString, QString>& map;
        qsizetype codeLength;
    };
    const Row rows[] = { { "Telescopes", Telescopes(), 1 }, { "Cameras", Cameras(), 3 },
        { "CCDChips", CCDChips(), 3 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.table);
        for (auto it = row.map.cbegin(); it != row.map.cend(); ++it) {
            // Commas separate the fields of files such as telescope.dat and semicolons those of
            // settings.dat, so a description with either of them would be split on reading. This
            // is why the TK1024 chip is stored with a dash.
            EXPECT_FALSE(it.key().contains(',') || it.key().contains(';'))
                << it.key().toStdString();
            EXPECT_EQ(it.value().size(), row.codeLength) << it.key().toStdString();
        }
        // The iterators of a QMap yield its values, and a set drops duplicates, so equal sizes
        // mean that no code occurs twice. DescriptionForCode needs this to have a single answer
        // for a code.
        EXPECT_EQ(QSet<QString>(row.map.cbegin(), row.map.cend()).size(), row.map.size())
            << "codes are unique";
    }
}

TEST(RefTables, PairLists)
{
    const QList<QPair<QString, QString>> sources {
        { "APASS B mag", "&-out=Bmag" },
        { "APASS V mag", "&-out=Vmag" },
        { "APASS calc. R mag", "&-out=r'mag&-out=i'mag" },
        { "APASS calc. I mag", "&-out=Vmag&-out=g'mag&-out=i'mag" },
        { "APASS g' mag", "&-out=g'mag" },
        { "APASS r' mag", "&-out=r'mag" },
        { "APASS i' mag", "&-out=i'mag" },
    };
    EXPECT_EQ(MagSources(), sources);

    const QStringList filterLabels { "Unfiltered - C", "Filter - B", "Filter - V", "Filter - R",
        "Filter - I", "Filter - g'", "Filter - r'", "Filter - i'" };
    const QStringList filterNames { "C", "B", "V", "R", "I", "g'", "r'", "i'" };
    const QStringList corrections { "No correction", "Bias", "Flat", "Flat + Bias", "Dark + Bias",
        "Dark + Flat + Bias" };
    // The second part of each pair equals its position in the list, so reordering the entries
    // changes their numbers. FilterName reduces a label to the bare name, for example "Filter -
    // g'" to "g'" and "Unfiltered - C" to "C".
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(filterLabels[i].toStdString());
        EXPECT_EQ(Filters()[i].first, filterLabels[i]);
        EXPECT_EQ(Filters()[i].second, i);
        EXPECT_EQ(FilterName(Filters()[i].first), filterNames[i]);
    }
    // The numbers run from 0 to 5, which agrees with the settings tests, where a correction index
    // of 6 is out of range.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Corrections()[i].first, corrections[i]);
        EXPECT_EQ(Corrections()[i].second, i);
    }

    const QStringList markers { "o,circle", "v,triangle_down", "^,triangle_up", "<,triangle_left",
        ">,triangle_right", "8,octagon", "s,square", "p,pentagon", "*,star", "h,hexagon1",
        "H,hexagon2", "D,diamond", "d,thin_diamond", "P,plus_filled", "X,x_filled" };
    // Joining code and name gives one list to compare, which covers count, order and case at once:
    // h and H, or d and D, are different markers.
    QStringList joined;
    for (const auto& [code, name] : Markers())
        joined << code + ',' + name;
    EXPECT_EQ(joined, markers);
}

TEST(RefTables, Colours)
{
    const QStringList& colours = Colorlist();
    // The rows below read up to index 50, so a shorter list must end the test here.
    ASSERT_EQ(colours.size(), 51);
    struct Row {
        int index;
        const char* name;
    };
    const Row rows[] = { { 0, "indigo" }, { 1, "firebrick" }, { 9, "darkslategray" },
        { 35, "royalblue" }, { 36, "green" }, { 49, "darkorange" }, { 50, "darkslategrey" } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(colours[row.index], QString(row.name));
    }
    // The set keeps spellings apart, so darkslategray and darkslategrey count as two of the 51
    // names.
    EXPECT_EQ(QSet<QString>(colours.cbegin(), colours.cend()).size(), 51);
    for (const QString& name : colours)
        EXPECT_FALSE(name.contains(' ')) << name.toStdString();
}

TEST(GetSunMag, EveryFilterOfTheList)
{
    struct Row {
        const char* filter;
        double magnitude;
        const char* band;
    };
    // The bands equal the method codes of the default magmethods.dat except for V, which has V
    // here and J there.
    const Row rows[] = {
        { "C", 0.0, "C" },
        { "B", -26.13, "D" },
        { "V", -26.78, "V" },
        { "R", -27.12, "k" },
        { "I", -27.47, "H" },
        { "g'", -26.45, "x" },
        { "r'", -26.89, "y" },
        { "i'", -27.00, "z" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.filter);
        const std::optional<SunMag> sun = GetSunMag(row.filter);
        ASSERT_TRUE(sun.has_value());
        EXPECT_DOUBLE_EQ(sun->magnitude, row.magnitude);
        EXPECT_EQ(sun->band, QString(row.band));
    }
    for (const auto& [label, index] : Filters())
        EXPECT_TRUE(GetSunMag(FilterName(label)).has_value()) << label.toStdString();
    // The lookup takes the bare filter name, so a full label has to go through FilterName first.
    // Method codes such as J and v, and g without its prime, are not filter names.
    for (const char* unknown : { "J", "v", "", "Unfiltered - C", "g" })
        EXPECT_FALSE(GetSunMag(unknown).has_value()) << unknown;
}

// The Sloan-band magnitudes of the Sun follow from its absolute g magnitude
// and colours; the older values made Afrho 9 % high in g' and 16 % and 32 %
// low in r' and i'.
TEST(GetSunMag, SloanBandsFromTheSunsColours)
{
    // This gives -26.45 for g', then -26.89 for r' and -27.00 for i', the values in the table of
    // the test above. The tolerance only absorbs floating-point rounding.
    const double g = 5.12 - 31.57;
    EXPECT_NEAR(GetSunMag("g'")->magnitude, g, 1e-9);
    EXPECT_NEAR(GetSunMag("r'")->magnitude, g - 0.44, 1e-9);
    EXPECT_NEAR(GetSunMag("i'")->magnitude, g - 0.44 - 0.11, 1e-9);
}

TEST(Retsrc, NearestReferenceWavelength)
{
    struct Row {
        const char* name;
        QString peak;
        std::optional<int> source;
    };
    // The result is a position in the reference list, which is not sorted by wavelength: 445, 551,
    // 658, 806, 464. For 732 both 658 and 806 are 74 away and the shorter one wins. Truncation
    // matters for "604.9": as 604 it is 53 from 551 and 54 from 658, giving 1, while untruncated
    // it would be nearer to 658. Source 0 is a valid answer, so unreadable text gives no value
    // instead of 0.
    const Row rows[] = {
        { "tie between 658 and 806 goes to the shorter", "732", 2 },
        { "500 nearer 464", "500", 4 },
        { "510 nearer 551", "510", 1 },
        { "far infrared", "1000", 3 },
        { "exactly B", "445", 0 },
        { "454 nearer 445", "454", 0 },
        { "455 nearer 464", "455", 4 },
        { "604 nearer 551", "604", 1 },
        { "605 nearer 658", "605", 2 },
        { "733 nearer 806", "733", 3 },
        { "zero", "0", 0 },
        { "blanks around", " 551 ", 1 },
        { "decimal text truncated", "604.9", 1 },
        { "empty text", "", std::nullopt },
        { "not a number", "red", std::nullopt },
        { "digits with a unit", "550nm", std::nullopt },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(retsrc(row.peak), row.source);
    }
}
