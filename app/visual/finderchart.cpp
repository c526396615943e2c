/*
 * Works out the parameters of a finder chart, fetches or reuses its catalogue rows and turns them
 * into stars at chart positions. GenerateMap drives this: it parses the parameter texts, builds
 * the header, asks ChartCacheServes whether the rows at hand will do, downloads them otherwise,
 * and passes them to ChartStarsFromRows. There a RowReader finds the columns of each answer, and
 * the rows are filtered by magnitude and chart area. Parameters travel as texts indexed by
 * MapItem, so they are read as numbers again where they are needed. The scale bar and disc sizes
 * are separate calculations on field and limit.
 */
#include "visual/finderchart.h"

#include "common/numtext.h"
#include "imaging/skycoords.h"
#include "stars/vizier.h"

#include <QStringView>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

std::optional<double> number(QStringView text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> item(const QStringList& list, int i)
{
    // A list too short for the index reads the same as a text that is no number, so callers have
    // one failure to test.
    return i < list.size() ? number(list[i]) : std::nullopt;
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// ---- Reading the rows of one answer ------------------------------------

constexpr int kMaxCells = 8;
using Cells = std::array<QStringView, kMaxCells>;

// How the wanted columns are found in the lines of one answer: by fixed
// character spans (a heading with its dashes line), by white-space piece
// index (a heading without dashes, or local lines in the fixed order).
class RowReader {
public:
    // `names`: the wanted columns' names; `fallback`: their piece indices
    // (from 0) in lines without a heading.
    RowReader(const QStringList& lines, const QStringList& names,
        const std::array<int, kMaxCells>& fallback)
        : count_(int(names.size()))
        , index_(fallback)
    {
        // One more than the highest piece index in use, the least number of pieces a line must
        // have: indices 1 to 7 need 8. findHeading recomputes it when a heading gives another
        // order.
        for (int i = 0; i < count_; ++i)
            pieces_ = std::max(pieces_, index_[i] + 1);
        findHeading(lines, names);
    }

    // The wanted cells of a line; false when the line carries no data or
    // lacks a cell.
    bool read(const QString& line, int lineIndex, Cells& cells) const
    {
        if (lineIndex == headingLine_ || lineIndex == dashesLine_)
            return false;
        // Under a heading, numbers right-aligned in their columns may leave
        // a row starting with blanks; the cells decide whether it is data.
        if (headingLine_ >= 0 ? (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                              : !IsVizierDataLine(line))
            return false;
        const QStringView view(line);
        // Fixed spans show a blank cell as missing, where splitting at white space would move the
        // later values one place to the left.
        if (!spans_.empty()) {
            for (int i = 0; i < count_; ++i) {
                const auto [from, length] = spans_[i];
                if (from >= view.size())
                    return false;
                cells[i] = view.mid(from, length).trimmed();
                if (cells[i].isEmpty())
                    return false;
            }
            return true;
        }
        // Only the first 32 pieces are kept; a wanted column beyond them makes the line count as
        // too short.
        std::array<QStringView, 32> pieces;
        int n = 0;
        qsizetype k = 0;
        while (k < view.size() && n < int(pieces.size())) {
            while (k < view.size() && view[k].isSpace())
                ++k;
            const qsizetype start = k;
            while (k < view.size() && !view[k].isSpace())
                ++k;
            if (k > start)
                pieces[n++] = view.mid(start, k - start);
        }
        if (n < pieces_)
            return false;
        for (int i = 0; i < count_; ++i)
            cells[i] = pieces[index_[i]];
        return true;
    }

private:
    static bool isDashes(const QString& line)
    {
        bool any = false;
        for (QChar c : line) {
            if (c == QLatin1Char('-'))
                any = true;
            else if (!c.isSpace())
                return false;
        }
        return any;
    }

    void findHeading(const QStringList& lines, const QStringList& names)
    {
        for (int i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            if (line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (!words.contains(QLatin1String("_RAJ2000"))) {
                // A data line ahead of a heading settles it: headingLine_ stays -1, the fallback
                // indices stay in force and read() relies on IsVizierDataLine.
                if (IsVizierDataLine(line) && !isDashes(line))
                    return; // data before any heading: lines in the fixed order
                continue;
            }
            // Set before the names are checked, so the heading is skipped as a row and the looser
            // line test applies even when a name is missing and the fallback order stays.
            headingLine_ = i;
            std::array<int, kMaxCells> byName {};
            for (int c = 0; c < count_; ++c) {
                byName[c] = int(words.indexOf(names[c]));
                if (byName[c] < 0)
                    return; // a column is not named: keep the fixed order
            }
            index_ = byName;
            pieces_ = 0;
            for (int c = 0; c < count_; ++c)
                pieces_ = std::max(pieces_, index_[c] + 1);
            // The dashes under the heading give each column's characters.
            for (int j = i + 1; j < lines.size() && j <= i + 3; ++j) {
                // Up to three lines below the heading are tried, which leaves room for other lines
                // between the heading and its dashes.
                if (!isDashes(lines[j]))
                    continue;
                dashesLine_ = j;
                QList<QPair<int, int>> runs;
                const QString& d = lines[j];
                // Each run of dashes becomes a start and a length: "--- -----" gives (0, 3) and
                // (4, 5).
                for (int k = 0; k < d.size();) {
                    if (d[k] != QLatin1Char('-')) {
                        ++k;
                        continue;
                    }
                    const int start = k;
                    while (k < d.size() && d[k] == QLatin1Char('-'))
                        ++k;
                    runs.append({ start, k - start });
                }
                // Run number k belongs to word number k only when the counts agree. Otherwise
                // spans_ stays empty and read() splits at white space with the indices found by
                // name.
                if (runs.size() == words.size())
                    for (int c = 0; c < count_; ++c)
                        spans_.append(runs[index_[c]]);
                break;
            }
            return;
        }
    }

    int count_;
    std::array<int, kMaxCells> index_;
    int pieces_ = 0;
    int headingLine_ = -1;
    int dashesLine_ = -1;
    QList<QPair<int, int>> spans_;
};

// A whole cell as a number (a leading "+" allowed); nothing when it is not
// one. Qt's general reader costs more than the projection of the star.
std::optional<double> cellNumber(QStringView cell)
{
    char buffer[40] = {};
    qsizetype n = cell.size();
    // Cells of 40 characters or more do not fit the buffer with its closing zero and are refused,
    // not cut.
    if (n == 0 || n >= qsizetype(sizeof buffer))
        return std::nullopt;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = cell[i].unicode();
        if (c > 127)
            return std::nullopt;
        buffer[i] = char(c);
    }
    const char* begin = buffer;
    const char* end = buffer + n;
    // from_chars takes a minus sign but no plus sign, which declinations may carry.
    if (*begin == '+')
        ++begin;
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    // from_chars stops at the first character it cannot use, so ptr must have reached the end:
    // "12.3x" is refused. It also reads "nan" and "inf", hence the finite test.
    if (ec != std::errc() || ptr != end || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool onChart(const std::optional<PixelPoint>& p)
{
    // Strict bounds also drop a NaN coordinate, since its comparisons are false.
    return p && p->x > 0 && p->x < kChartWidth && p->y > 0 && p->y < kChartHeight;
}

void tycStars(const QStringList& rows, const SkyProjection& projection, double limit, ChartMap& out)
{
    static const QStringList names { "_RAJ2000", "_DEJ2000", "VTmag", "BTmag", "TYC1", "TYC2",
        "TYC3" };
    // Without a heading, piece 0 is the leading column, so the wanted values start at piece 1.
    const RowReader reader(rows, names, { 1, 2, 3, 4, 5, 6, 7 });
    Cells c;
    for (int i = 0; i < rows.size(); ++i) {
        if (!reader.read(rows[i], i, c))
            continue;
        std::array<double, 7> v;
        bool ok = true;
        // All seven cells must be numbers, the three TYC parts too, although those go into the
        // designation as text. The loop ends at the first failure.
        for (int k = 0; k < 7 && ok; ++k) {
            const auto n = cellNumber(c[k]);
            ok = n.has_value();
            v[k] = ok ? *n : 0.0;
        }
        if (!ok || !(v[2] < limit))
            continue;
        const auto p = projection.toPixel(v[0], v[1]);
        if (!onChart(p))
            continue;
        // The designation is joined from the cell texts, so no number formatting touches it. VT
        // 10.0 and BT 11.0 give a B-V of 0.85.
        out.pickable.append(ChartStar { p->x, p->y, v[2],
            QStringLiteral("TYC ") + c[4].toString() + QLatin1Char('-') + c[5].toString()
                + QLatin1Char('-') + c[6].toString(),
            0.85 * (v[3] - v[2]) });
    }
}

void apassStars(
    const QStringList& rows, const SkyProjection& projection, double limit, ChartMap& out)
{
    // The designation is the first column of the row, whatever it holds.
    static const QStringList names { "_RAJ2000", "_DEJ2000", "Vmag", "B-V" };
    const RowReader reader(rows, names, { 1, 2, 3, 4 });
    Cells c;
    for (int i = 0; i < rows.size(); ++i) {
        if (!reader.read(rows[i], i, c))
            continue;
        const auto ra = cellNumber(c[0]), de = cellNumber(c[1]), v = cellNumber(c[2]),
                   bv = cellNumber(c[3]);
        if (!ra || !de || !v || !bv || !(*v < limit))
            continue;
        const auto p = projection.toPixel(*ra, *de);
        if (!onChart(p))
            continue;
        // Taken from the row itself up to its first white space, because the designation is not
        // among the named columns.
        const QStringView line = QStringView(rows[i]).trimmed();
        qsizetype k = 0;
        while (k < line.size() && !line[k].isSpace())
            ++k;
        out.pickable.append(
            ChartStar { p->x, p->y, *v, QStringLiteral("APASS ") + line.left(k).toString(), *bv });
    }
}

void ucacDots(const QStringList& rows, const SkyProjection& projection, double limit, ChartMap& out)
{
    static const QStringList names { "_RAJ2000", "_DEJ2000", "f.mag" };
    const RowReader reader(rows, names, { 1, 2, 3 });
    Cells c;
    for (int i = 0; i < rows.size(); ++i) {
        if (!reader.read(rows[i], i, c))
            continue;
        const auto ra = cellNumber(c[0]), de = cellNumber(c[1]), m = cellNumber(c[2]);
        if (!ra || !de || !m || !(*m < limit))
            continue;
        const auto p = projection.toPixel(*ra, *de);
        if (onChart(p))
            out.supplementary.append(ChartDot { p->x, p->y, *m });
    }
}

bool hasDataLine(const QStringList& lines)
{
    for (const QString& l : lines)
        if (IsVizierDataLine(l))
            return true;
    return false;
}

} // namespace

QString ChartLimit(double mag)
{
    if (!std::isfinite(mag))
        return QStringLiteral("18");
    // Doubling before rounding gives half steps: magnitude 10.3 gives 24.6, then 25, then 12.5.
    // The bounds come after, so magnitude 3 ends as "6".
    const double limit = RoundHalfAway(2.0 * (mag + 2.0), 0) / 2.0;
    if (limit < 6.0)
        return QStringLiteral("6");
    if (limit > 18.0)
        return QStringLiteral("18");
    return PlainNumber(limit);
}

QString ChartCatalogue(double limit)
{
    return limit <= 12.0 ? QStringLiteral("TYC-2") : QStringLiteral("UCAC4");
}

ChartFieldResult ChartField(const QStringList& telescope, const QStringList& eyepiece)
{
    ChartFieldResult out;
    const QString name = telescope.value(0);
    if (name == QLatin1String("Naked Eye")) {
        out.field = 10.0;
        return out;
    }
    const QString focal = telescope.value(3).trimmed();
    const QString zoom = telescope.value(4).trimmed();
    auto positive = [](const QString& text) {
        const auto v = number(text);
        return (v && *v > 0) ? v : std::nullopt;
    };
    // A focal length text, even an unusable one, takes precedence: it leads to an error, not to
    // the fixed zoom.
    if (!focal.isEmpty()) {
        const auto tfl = positive(focal);
        if (!tfl) {
            out.error = QStringLiteral(
                "Telescope focal length is not a number above 0: %1 (telescope %2)")
                            .arg(quoted(focal), name);
            return out;
        }
        const QString eyeName = eyepiece.value(0);
        const auto efl = positive(eyepiece.value(1));
        if (!efl) {
            out.error
                = QStringLiteral("Eyepiece focal length is not a number above 0: %1 (eyepiece %2)")
                      .arg(quoted(eyepiece.value(1).trimmed()), eyeName);
            return out;
        }
        const auto afov = positive(eyepiece.value(2));
        if (!afov) {
            out.error = QStringLiteral(
                "Eyepiece apparent field is not a number above 0: %1 (eyepiece %2)")
                            .arg(quoted(eyepiece.value(2).trimmed()), eyeName);
            return out;
        }
        // The inner quotient is the magnification. Focal lengths of 1000 and 25 magnify 40 times,
        // and an apparent field of 50 then gives 1.25 degrees.
        out.field = RoundHalfAway(*afov / (*tfl / *efl), 2);
    } else if (!zoom.isEmpty()) {
        // The zoom text only selects this branch; its own number is not read.
        const auto fov = positive(telescope.value(5));
        if (!fov) {
            out.error
                = QStringLiteral("Fixed field of view is not a number above 0: %1 (telescope %2)")
                      .arg(quoted(telescope.value(5).trimmed()), name);
            return out;
        }
        out.field = RoundHalfAway(*fov, 2);
    } else {
        out.error
            = QStringLiteral("Telescope %1 has neither a focal length nor a fixed zoom").arg(name);
        return out;
    }
    // A field of 0.004 passes the test above 0 yet rounds to 0, and GenerateMap builds no chart
    // for field 0.
    if (out.field == 0.0)
        out.error = QStringLiteral("The chart field of telescope %1 rounds to 0 degrees").arg(name);
    return out;
}

QStringList NewMapParams(double raHours, double de, double field, const QString& limit,
    const QString& catalogue, const QString& comet)
{
    const QString ra = PlainNumber(RoundHalfAway(raHours * 15.0, 2));
    const QString dec = PlainNumber(RoundHalfAway(de, 2));
    // Centre and comet share the same two texts here, which GetComaXY recognises as a comet at the
    // chart centre. 5.5 hours give 82.5 degrees.
    return { ra, dec, PlainNumber(field), limit, catalogue, ra, dec, comet };
}

bool ChartOutdated(const QStringList& mapparam, const QString& comet, const QString& date,
    const QString& time, const QString& lastDate, const QString& lastTime)
{
    return mapparam.isEmpty() || mapparam.value(MapComet) != comet || date != lastDate
        || time != lastTime;
}

QString MapParamsError(
    const QString& ra, const QString& de, const QString& size, const QString& limit)
{
    const auto r = number(ra);
    if (!r || *r < 0.0 || *r > 360.0)
        return QStringLiteral("Map center RA(deg) must be a number from 0 to 360: ") + quoted(ra);
    const auto d = number(de);
    if (!d || *d < -90.0 || *d > 90.0)
        return QStringLiteral("Map center DE(deg) must be a number from -90 to 90: ") + quoted(de);
    const auto s = number(size);
    if (!s || !(*s > 0.0) || *s > 90.0)
        return QStringLiteral("Map size(deg) must be a number above 0 and at most 90: ")
            + quoted(size);
    if (!number(limit))
        return QStringLiteral("Limit mag must be a number: ") + quoted(limit);
    return {};
}

bool ChartCacheServes(const ChartRows& cache, const QStringList& mapparam)
{
    const auto ra = item(mapparam, MapRa), de = item(mapparam, MapDe);
    const auto field = item(mapparam, MapField), limit = item(mapparam, MapLimit);
    const auto cra = item(cache.mapparam, MapRa), cde = item(cache.mapparam, MapDe);
    const auto cfield = item(cache.mapparam, MapField), climit = item(cache.mapparam, MapLimit);
    // A cleared cache has no parameters to read, so it ends here and GenerateMap asks for new
    // rows.
    if (!ra || !de || !field || !limit || !cra || !cde || !cfield || !climit)
        return false;
    // Rows of a larger field or fainter limit will do because ChartStarsFromRows filters again: a
    // cache of field 2 and limit 13 serves field 1 and limit 12. The centre must match exactly.
    return *cra == *ra && *cde == *de && !(*cfield < *field) && !(*climit < *limit)
        && cache.mapparam.value(MapCatalogue) == mapparam.value(MapCatalogue);
}

void ChartStarsFromRows(const QStringList& mapparam, const ChartRows& rows, ChartMap& out)
{
    const auto limit = item(mapparam, MapLimit);
    // The header must be in `out` before the call, as GenerateMap arranges; without it or a
    // readable limit no star is added.
    if (out.header.isEmpty() || !limit)
        return;
    const auto projection = SkyProjection::FromHeader(out.header);
    if (!projection)
        return;
    // Any name other than TYC-2 is read as APASS rows. Stars are appended, so an `out` that
    // already holds some keeps them.
    if (mapparam.value(MapCatalogue) == QLatin1String("TYC-2"))
        tycStars(rows.rows, *projection, *limit, out);
    else
        apassStars(rows.rows, *projection, *limit, out);
    if (!rows.ucacRows.isEmpty())
        ucacDots(rows.ucacRows, *projection, *limit, out);
}

ChartMap GenerateMap(const QStringList& mapparam, const ChartRows& vizdata)
{
    ChartMap out;
    // Set first, so that a chart whose parameters do not read still hands the old rows back.
    out.cache = vizdata;
    const auto ra = item(mapparam, MapRa), de = item(mapparam, MapDe);
    const auto field = item(mapparam, MapField), limit = item(mapparam, MapLimit);
    if (!ra || !de || !field || !limit || !(*field > 0.0))
        return out;
    out.header = ChartHeader(*ra, *de, *field);
    if (!ChartCacheServes(vizdata, mapparam)) {
        ChartRows rows = mapparam.value(MapCatalogue) == QLatin1String("TYC-2")
            ? readTYC(*ra, *de, *field, mapparam)
            : readUCAC(*ra, *de, *field, mapparam);
        // Empty parameters make ChartCacheServes refuse these rows next time; otherwise a failed
        // download would go on serving an empty chart.
        if (!hasDataLine(rows.rows))
            rows.mapparam.clear(); // asked again next time
        out.cache = rows;
    }
    ChartStarsFromRows(mapparam, out.cache, out);
    return out;
}

ChartPoint GetComaXY(const FitsHeader& header, const QStringList& mapparam)
{
    // Compared as texts, so "82.5" and "82.50" differ and go through the projection. The empty
    // result carries ChartPoint's defaults, the chart centre.
    if (mapparam.value(MapRa) == mapparam.value(MapCometRa)
        && mapparam.value(MapDe) == mapparam.value(MapCometDe))
        return {};
    const auto ra = item(mapparam, MapCometRa), de = item(mapparam, MapCometDe);
    if (!ra || !de || header.isEmpty())
        return {};
    const auto p = WorldtoPix(header, *ra, *de);
    if (!p || !std::isfinite(p->x) || !std::isfinite(p->y))
        return {};
    return { p->x, p->y };
}

ScaleBar ChartScaleBar(double field)
{
    ScaleBar bar;
    if (!(field > 0.0) || !std::isfinite(field))
        return bar;
    // The bar aims at field / 2.2, cut down to a round number. A field of 5 gives s = 2.27, so "2
    // deg" and 2 x 409.6 = 819.2 pixels. A field of 2.2 gives s = 1, which is not above 1, so the
    // label is "60 arcmin".
    const double s = field / 2.2;
    const double perDegree = kChartWidth / field;
    if (s > 1.0) {
        const double whole = std::floor(s);
        bar.label = QString::number(qint64(whole)) + QStringLiteral(" deg");
        bar.length = whole * perDegree;
    } else if (std::floor(6.0 * s) >= 1.0) {
        const double tens = std::floor(6.0 * s);
        bar.label = QString::number(qint64(tens) * 10) + QStringLiteral(" arcmin");
        bar.length = tens / 6.0 * perDegree;
    } else if (std::floor(60.0 * s) >= 1.0) {
        const double minutes = std::floor(60.0 * s);
        bar.label = QString::number(qint64(minutes)) + QStringLiteral(" arcmin");
        bar.length = minutes / 60.0 * perDegree;
    } else {
        // The lower bound keeps a bar for tiny fields, where the whole part would be 0.
        const double seconds = std::max(1.0, std::floor(3600.0 * s));
        bar.label = QString::number(qint64(seconds)) + QStringLiteral(" arcsec");
        bar.length = seconds / 3600.0 * perDegree;
    }
    return bar;
}

double DiscRadius(double limit, double mag)
{
    // Limit 12 and magnitude 9.6 give 2 x 2 + 1 = 5. Stars kept on the chart are brighter than its
    // limit, so their radius is at least 1.
    return 2.0 * RoundHalfAway(limit - mag, 0) + 1.0;
}
