/*
 * Holds the fixed lookup tables and the few functions that search them or derive a value from
 * them. Each table is built on the first call of its function and then returned by reference, so
 * callers share one constant object. Maps come out sorted by description, while lists keep the
 * order written here. That order matters: positions in the correction and filter lists are stored
 * in settings.dat, and retsrc returns a position in the magnitude source list. FilterName turns a
 * filter label into the key that GetSunMag expects.
 */
#include "config/reftables.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

QMap<QString, QString> mapFromRows(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    // Rows are inserted in order, so a repeated description keeps the code of
    // its last row.
    QMap<QString, QString> map;
    for (const auto& [description, code] : rows)
        map.insert(QString::fromUtf8(description), QString::fromUtf8(code));
    return map;
}

} // namespace

// The trailing blanks of "Coronagraph " and "Klevtsov-Cassegrain " are part of the keys: a lookup
// with trimmed text finds nothing. No code repeats, so DescriptionForCode can turn each one back
// into its description.
const QMap<QString, QString>& Telescopes()
{
    static const QMap<QString, QString> table = mapFromRows({
        { "Camera lens", "A" },
        { "Binoculars", "B" },
        { "Cassegrain reflector", "C" },
        { "Schmidt reflector", "D" },
        { "Twin catadioptric Newtonian binocular", "F" },
        { "Coronagraph ", "G" },
        { "Hyperboloid astro-camera", "H" },
        { "Multiple-Mirror Telescope", "I" },
        { "Jones-Bird telescope", "J" },
        { "Klevtsov-Cassegrain ", "K" },
        { "Newtonian reflector", "L" },
        { "Maksutov reflector", "M" },
        { "1x monocular - 2 identical lenses", "N" },
        { "Opera glass", "O" },
        { "Prime focus of a reflector", "P" },
        { "Refractor", "R" },
        { "Schmidt-Newtonian telescope", "S" },
        { "Schmidt-Cassegrain reflector", "T" },
        { "Coude focus of a reflector", "U" },
        { "Volosov-Newtonian reflecting telescope", "V" },
        { "Wright-Schmidt reflector", "W" },
        { "Ritchey-Chretien telescope", "Y" },
    });
    return table;
}

const QMap<QString, QString>& Cameras()
{
    // 40 rows; the three "Finger Lakes Instrumentation" rows collapse into one
    // entry holding the last code, "FL9". "FLD" and "FLI" can only be typed.
    static const QMap<QString, QString> table = mapFromRows({
        { "Artemis 285AL-a", "AAL" },
        { "APOGEE AP47p", "Ap4" },
        { "Apogee Ap-7 or Ap-7p", "Ap7" },
        { "Apogee Alta U9000", "Ap9" },
        { "ATIK 2HS", "ATI" },
        { "BITRAN BT-11", "BT1" },
        { "Canon Kiss Digital camera", "CKD" },
        { "DillCam", "Dil" },
        { "Meade DSI Pro", "DSI" },
        { "Finger Lakes Instrumentation", "FLD" },
        { "Finger Lakes Instrumentation", "FLI" },
        { "Finger Lakes Instrumentation", "FL9" },
        { "Hi-Sis 24", "H24" },
        { "Mutoh CV-16II or CV-16", "MCV" },
        { "Starlight MX-916", "MX9" },
        { "Nikon D50 digital SLR camera", "Nik" },
        { "Pictor 416", "PIC" },
        { "Pictor 216 XT", "PIX" },
        { "Photometrics Star-I", "PSI" },
        { "QHY-6", "QHY" },
        { "a Russian CCD camera", "S1C" },
        { "SOHO LASCO C2-coronagraph camera", "SC2" },
        { "SOHO LASCO C3-coronagraph camera", "SC3" },
        { "SBIG ST-7E", "SE7" },
        { "SBIG ST-8E", "SE8" },
        { "SBIG STL-6303", "ST0" },
        { "SBIG ST-1001E", "ST1" },
        { "SBIG ST-2000XM", "ST2" },
        { "SBIG STL1301E", "ST3" },
        { "SBIG ST402", "ST4" },
        { "SBIG ST-6V", "ST6" },
        { "SBIG ST-7", "ST7" },
        { "SBIG ST-8", "ST8" },
        { "SBIG ST-9E", "ST9" },
        { "StarLight Express SXL8", "STE" },
        { "SBIG STL-11000M", "STL" },
        { "SBIG ST-10XME", "STM" },
        { "SBIG ST-10E", "STT" },
        { "SBIG ST8-XME", "STX" },
        { "Starlight Xpress SXV-H9", "SXV" },
    });
    return table;
}

// Descriptions added here need to be free of commas, for the reason given at the TK1 row, and of
// semicolons, since the selected camera record is also stored in settings.dat, joined with ";".
const QMap<QString, QString>& CCDChips()
{
    static const QMap<QString, QString> table = mapFromRows({
        { "APS-C CMOS for Canon Kiss Digital camera", "CAC" },
        { "2048x2048 EEV 42-40", "EEV" },
        { "Sony ExViewHAD tm", "EXV" },
        { "Fairchild CCD486 4000x4000 CCD", "F48" },
        { "Sony ICX259AL", "ICX" },
        { "Sony ICX285AL", "ICY" },
        { "Sony ICX-424AL", "ICZ" },
        { "KAF-1001E", "K10" },
        { "KAF-1600", "K16" },
        { "KAF-0261E", "K26" },
        { "KAF-3200ME", "K32" },
        { "KAF-0400", "K40" },
        { "KAF-0401E", "K41" },
        { "KAF-0402ME", "K42" },
        { "KAF-0400E", "K4E" },
        { "KAF-1602E", "K6E" },
        { "KAF-6303E", "K6F" },
        { "KAF-1603ME", "K6M" },
        { "KAF-0401", "KA0" },
        { "KAI-11000M", "KA1" },
        { "Kodak KAF-1301E", "KA2" },
        { "KAF-09000", "KA9" },
        { "KAI-2000M", "KAI" },
        { "Marconi 47-10", "M47" },
        { "Philips FT12", "PF1" },
        { "Sony 285AL", "SAL" },
        { "SIA502AB", "SIA" },
        { "TC-241 CCD chip", "T24" },
        { "TC255", "T25" },
        { "TH7883CDA", "TH7" },
        // The published description is "thinned TK1024, Tektronik 1K
        // 1024x1024". The chip selector copies the description into the
        // camera's "Chip name" field, which is stored in the comma-separated
        // camera.dat, so its ", " is written as " - " here: the description
        // stays readable and the camera record keeps its nine fields.
        { "thinned TK1024 - Tektronik 1K 1024x1024", "TK1" },
        { "Tektronik TK-1024-AV", "TK2" },
    });
    return table;
}

// Walks the map in key order and compares codes exactly, including case. With Cameras(), "FL9"
// gives "Finger Lakes Instrumentation", while "FLI" gives nothing because its row was overwritten
// when the map was built.
std::optional<QString> DescriptionForCode(const QMap<QString, QString>& table, const QString& code)
{
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (it.value() == code)
            return it.key();
    }
    return std::nullopt;
}

const QList<QPair<QString, QString>>& MagSources()
{
    static const QList<QPair<QString, QString>> list = {
        { "APASS B mag", "&-out=Bmag" },
        { "APASS V mag", "&-out=Vmag" },
        { "APASS calc. R mag", "&-out=r'mag&-out=i'mag" },
        { "APASS calc. I mag", "&-out=Vmag&-out=g'mag&-out=i'mag" },
        { "APASS g' mag", "&-out=g'mag" },
        { "APASS r' mag", "&-out=r'mag" },
        { "APASS i' mag", "&-out=i'mag" },
    };
    return list;
}

// The number of each pair equals its position, and the settings dialog stores the position of the
// chosen row. A new filter belongs at the end, or stored settings would point to another one; it
// also needs a wider range in DefaultUsable, now 0 to 7, and a row in GetSunMag.
const QList<QPair<QString, int>>& Filters()
{
    static const QList<QPair<QString, int>> list = {
        { "Unfiltered - C", 0 },
        { "Filter - B", 1 },
        { "Filter - V", 2 },
        { "Filter - R", 3 },
        { "Filter - I", 4 },
        { "Filter - g'", 5 },
        { "Filter - r'", 6 },
        { "Filter - i'", 7 },
    };
    return list;
}

// Takes the text after the first dash and drops its blanks: in "Filter - g'" the dash is at 7, "
// g'" remains and becomes "g'". A label without a dash is returned whole, less its blanks.
QString FilterName(const QString& label)
{
    const qsizetype dash = label.indexOf(u'-');
    QString name = dash < 0 ? label : label.mid(dash + 1);
    return name.remove(u' ');
}

// As with Filters(), the position is what settings.dat holds, and DefaultUsable accepts 0 to 5. A
// stored "3" thus means "Flat + Bias".
const QList<QPair<QString, int>>& Corrections()
{
    static const QList<QPair<QString, int>> list = {
        { "No correction", 0 },
        { "Bias", 1 },
        { "Flat", 2 },
        { "Flat + Bias", 3 },
        { "Dark + Bias", 4 },
        { "Dark + Flat + Bias", 5 },
    };
    return list;
}

const QStringList& Methods()
{
    static const QStringList list = { "Morris", "Sidgwick", "Bobrovnikoff" };
    return list;
}

const QStringList& Extinct()
{
    static const QStringList list = { "No Extinction", "Winter", "Spring/Autumn", "Summer" };
    return list;
}

// Expects the bare name from FilterName; a full label such as "Filter - V" is not found. "C" is
// found and gives magnitude 0.0, unlike an unknown name, which gives nothing. The r' value works
// out as 5.12 - 0.44 - 31.57 = -26.89, and i' as 5.12 - 0.44 - 0.11 - 31.57 = -27.00.
std::optional<SunMag> GetSunMag(const QString& filter)
{
    static const QMap<QString, SunMag> table = {
        { "C", { 0.0, "C" } },
        { "B", { -26.13, "D" } },
        { "V", { -26.78, "V" } },
        { "R", { -27.12, "k" } },
        { "I", { -27.47, "H" } },
        { "g'", { -26.45, "x" } },
        { "r'", { -26.89, "y" } },
        { "i'", { -27.00, "z" } },
    };
    const auto it = table.constFind(filter);
    if (it == table.cend())
        return std::nullopt;
    return *it;
}

std::optional<int> retsrc(const QString& peak)
{
    bool ok = false;
    const double value = peak.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // Decimals are cut off before comparing: "550.9" counts as 550, is 1 away from 551 and gives
    // source 1.
    const double nm = std::trunc(value);
    // Reference wavelengths in nm and their magnitude sources, shortest first
    // so that a tie goes to the shorter wavelength.
    static constexpr std::array<std::pair<double, int>, 5> reference = { {
        { 445.0, 0 }, // APASS B
        { 464.0, 4 }, // APASS g'
        { 551.0, 1 }, // APASS V
        { 658.0, 2 }, // APASS calc. R
        { 806.0, 3 }, // APASS calc. I
    } };
    int best = reference[0].second;
    double bestDistance = std::abs(nm - reference[0].first);
    for (const auto& [wavelength, source] : reference) {
        const double distance = std::abs(nm - wavelength);
        // Strictly smaller, so the earlier, shorter wavelength keeps a tie. After truncation a tie
        // happens only at 732, which is 74 from both 658 and 806 and gives source 2. There is no
        // outer limit: "2000" gives source 3.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = source;
        }
    }
    return best;
}

const QStringList& Colorlist()
{
    static const QStringList list = { "indigo", "firebrick", "indianred", "darkolivegreen", "olive",
        "tomato", "orangered", "blueviolet", "fuchsia", "darkslategray", "brown", "dodgerblue",
        "peru", "chocolate", "crimson", "forestgreen", "darkgreen", "darkviolet", "saddlebrown",
        "darkslateblue", "mediumvioletred", "red", "deeppink", "limegreen", "darkmagenta",
        "darkgoldenrod", "maroon", "navy", "dimgrey", "olivedrab", "blue", "darkblue", "seagreen",
        "sienna", "mediumblue", "royalblue", "green", "midnightblue", "darkcyan", "teal",
        "darkorchid", "salmon", "deepskyblue", "darkred", "steelblue", "palevioletred", "coral",
        "purple", "mediumslateblue", "darkorange", "darkslategrey" };
    return list;
}

// Three pairs of codes differ only in case (p and P, h and H, d and D), so comparisons must
// respect case.
const QList<QPair<QString, QString>>& Markers()
{
    static const QList<QPair<QString, QString>> list = {
        { "o", "circle" },
        { "v", "triangle_down" },
        { "^", "triangle_up" },
        { "<", "triangle_left" },
        { ">", "triangle_right" },
        { "8", "octagon" },
        { "s", "square" },
        { "p", "pentagon" },
        { "*", "star" },
        { "h", "hexagon1" },
        { "H", "hexagon2" },
        { "D", "diamond" },
        { "d", "thin_diamond" },
        { "P", "plus_filled" },
        { "X", "x_filled" },
    };
    return list;
}
