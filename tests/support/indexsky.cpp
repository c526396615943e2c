/*
 * Makes star frames from the stars in installed astrometry.net index files, so that a solver using
 * those files can recognise them. Stars come from a cone query around a sky position, a TanFrame
 * projects them to pixels, and the visible ones are then drawn into an image or written as a table
 * of positions. Star positions on a frame count pixels from 0. SolverUnavailable should be asked
 * first, since a query that cannot run only leads to fewer or no stars.
 */
#include "support/indexsky.h"

#include "support/syntheticsky.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <fitsio.h>
#include <random>

namespace {

const char* kIndexFolder = "/usr/share/astrometry";
const char* kIndexFiles[] = { "index-tycho2-08.littleendian.fits",
    "index-tycho2-09.littleendian.fits", "index-tycho2-10.littleendian.fits" };

constexpr double kDeg = M_PI / 180.0;

// Reads the star table in HDU 2, the first extension after the primary HDU. Stars are added only
// when all three columns were read without error, so a failure gives an empty list, just as a
// table without rows does.
QList<IndexStar> readTable(const QString& path)
{
    QList<IndexStar> out;
    fitsfile* f = nullptr;
    int status = 0;
    const QByteArray name = QFile::encodeName(path);
    if (fits_open_diskfile(&f, name.constData(), READONLY, &status))
        return out;
    int hdutype = 0;
    fits_movabs_hdu(f, 2, &hdutype, &status);
    long rows = 0;
    fits_get_num_rows(f, &rows, &status);
    int cra = 0, cde = 0, cmag = 0;
    fits_get_colnum(f, CASEINSEN, const_cast<char*>("RA"), &cra, &status);
    fits_get_colnum(f, CASEINSEN, const_cast<char*>("DEC"), &cde, &status);
    fits_get_colnum(f, CASEINSEN, const_cast<char*>("MAG_VT"), &cmag, &status);
    if (status == 0 && rows > 0) {
        std::vector<double> ra(rows), de(rows), mag(rows);
        fits_read_col(f, TDOUBLE, cra, 1, 1, rows, nullptr, ra.data(), nullptr, &status);
        fits_read_col(f, TDOUBLE, cde, 1, 1, rows, nullptr, de.data(), nullptr, &status);
        fits_read_col(f, TDOUBLE, cmag, 1, 1, rows, nullptr, mag.data(), nullptr, &status);
        if (status == 0)
            for (long i = 0; i < rows; ++i)
                out << IndexStar { ra[i], de[i], mag[i] };
    }
    int ignored = 0;
    fits_close_file(f, &ignored);
    return out;
}

} // namespace

// Names the first program or index file that is not found; an empty string means that everything
// is in place.
QString SolverUnavailable()
{
    for (const char* program : { "solve-field", "query-starkd" })
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return QStringLiteral("astrometry.net's %1 is not installed (scripts/setup installs "
                                  "astrometry.net)")
                .arg(QString::fromLatin1(program));
    for (const char* index : kIndexFiles)
        if (!QFile::exists(QString::fromLatin1(kIndexFolder) + '/' + QString::fromLatin1(index)))
            return QStringLiteral("the index file %1 is missing (scripts/setup installs "
                                  "astrometry-data-tycho2-08, -09 and -10-19)")
                .arg(QString::fromLatin1(index));
    return QString();
}

QList<IndexStar> IndexStars(double ra, double de, double radius)
{
    QList<IndexStar> all;
    QTemporaryDir dir;
    if (!dir.isValid())
        return all;
    for (const char* index : kIndexFiles) {
        const QString table = dir.filePath(QString::fromLatin1(index) + ".rd");
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("query-starkd"),
            { "-r", QString::number(ra, 'f', 8), "-d", QString::number(de, 'f', 8), "-R",
                QString::number(radius, 'f', 6), "-T", "-o", table,
                QString::fromLatin1(kIndexFolder) + '/' + QString::fromLatin1(index) });
        // An index whose query fails or takes over a minute is passed over, and the stars of the
        // others are still returned.
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            continue;
        for (const IndexStar& s : readTable(table)) {
            // The same star can be in more than one index, so a star within 1" of a known one in
            // both directions is dropped. The remainder handles the wrap at RA 0: 359.9999 and
            // 0.0001 differ by 0.0002 degrees, or 0.72". The cosine turns an RA difference into a
            // distance on the sky, so 1.5" of RA at declination 60 counts as 0.75".
            const bool known = std::any_of(all.cbegin(), all.cend(), [&s](const IndexStar& o) {
                return std::fabs(o.de - s.de) < 1.0 / 3600
                    && std::fabs(std::remainder(o.ra - s.ra, 360.0)) * std::cos(s.de * kDeg)
                    < 1.0 / 3600;
            });
            if (!known)
                all << s;
        }
    }
    return all;
}

TanFrame TanFrame::Make(
    double ra, double de, double scale, double rotation, bool mirrored, int cols, int rows)
{
    TanFrame f;
    f.crval1 = ra;
    f.crval2 = de;
    f.crpix1 = (cols - 1) / 2.0 + 0.37; // off the pixel grid
    f.crpix2 = (rows - 1) / 2.0 - 0.21;
    f.cols = cols;
    f.rows = rows;
    const double s = scale / 3600.0, t = rotation * kDeg;
    // Row 0 is shown at the top: "up" is -y. Unrotated and not mirrored,
    // north is up and east left: xi (east) grows to -x, eta (north) to -y.
    const double ex = mirrored ? 1.0 : -1.0;
    // (xi, eta) = CD (dx, dy): up (0, -1) points to position angle t, right
    // (1, 0) to t - 90 (east left) or t + 90 (mirrored).
    f.cd11 = s * ex * std::cos(t);
    // Example with rotation 90, not mirrored: cd21 is s and cd12 is -s, so one pixel up adds s to
    // xi (up is east) and one pixel right adds s to eta (right is north).
    f.cd21 = -s * ex * std::sin(t);
    f.cd12 = -s * std::sin(t);
    f.cd22 = -s * std::cos(t);
    return f;
}

std::optional<std::pair<double, double>> TanFrame::toPixel(double ra, double de) const
{
    const double a = ra * kDeg, d = de * kDeg, a0 = crval1 * kDeg, d0 = crval2 * kDeg;
    const double cosc = std::sin(d0) * std::sin(d) + std::cos(d0) * std::cos(d) * std::cos(a - a0);
    // cosc is the cosine of the angle from the tangent point. At 90 degrees the projection runs to
    // infinity, and beyond it a star from the far side of the sky would land on the frame.
    if (cosc <= 0.0)
        return std::nullopt;
    const double xi = std::cos(d) * std::sin(a - a0) / cosc / kDeg;
    const double eta = (std::cos(d0) * std::sin(d) - std::sin(d0) * std::cos(d) * std::cos(a - a0))
        / cosc / kDeg;
    // For a frame from Make the determinant is s squared, or minus that when mirrored, so the
    // inverse exists for any scale but 0.
    const double det = cd11 * cd22 - cd12 * cd21;
    const double dx = (cd22 * xi - cd12 * eta) / det;
    const double dy = (-cd21 * xi + cd11 * eta) / det;
    return std::make_pair(crpix1 + dx, crpix2 + dy);
}

QStringList TanFrame::cards() const
{
    // 17 digits let a double be read back unchanged. The width of 20 is a minimum, so a longer
    // number widens the card and is not cut.
    auto num = [](const char* key, double v) {
        return QString("%1= %2").arg(QString(key).leftJustified(8)).arg(v, 20, 'G', 17);
    };
    auto str = [](const char* key, const char* v) {
        return QString("%1= '%2'")
            .arg(QString(key).leftJustified(8))
            .arg(QString(v).leftJustified(8));
    };
    return { str("CTYPE1", "RA---TAN"), str("CTYPE2", "DEC--TAN"), num("CRVAL1", crval1),
        num("CRVAL2", crval2), num("CRPIX1", crpix1), num("CRPIX2", crpix2), num("CD1_1", cd11),
        num("CD1_2", cd12), num("CD2_1", cd21), num("CD2_2", cd22), num("EQUINOX", 2000.0) };
}

QList<FrameStar> StarsOnFrame(const TanFrame& frame, const QList<IndexStar>& stars, double margin)
{
    QList<FrameStar> out;
    for (const IndexStar& s : stars) {
        const auto p = frame.toPixel(s.ra, s.de);
        if (!p || p->first < margin || p->second < margin || p->first > frame.cols - 1 - margin
            || p->second > frame.rows - 1 - margin)
            continue;
        // Magnitude 21 gives flux 1, and five magnitudes brighter is 100 times as much: magnitude
        // 11 gives 10000.
        out << FrameStar { p->first, p->second, std::pow(10.0, -0.4 * (s.mag - 21.0)), s };
    }
    // Brightest first, an order that WriteXyList keeps in its rows.
    std::sort(out.begin(), out.end(),
        [](const FrameStar& a, const FrameStar& b) { return a.flux > b.flux; });
    return out;
}

std::vector<double> RenderFrame(
    const TanFrame& frame, const QList<FrameStar>& stars, double noise, unsigned seed)
{
    // A flat background of 1000, stored row by row. The cast comes before the product, so a large
    // frame does not overflow int.
    std::vector<double> v(std::size_t(frame.cols) * frame.rows, 1000.0);
    // The same seed repeats the same noise. The noise must be above 0, as std::normal_distribution
    // requires.
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0.0, noise);
    for (double& p : v)
        p += gauss(random);
    // A star near the edge spreads over pixels outside the frame; those are dropped here, or they
    // would write outside the vector or into a neighbouring row.
    const AddPixel add = [&](int row, int col, double value) {
        if (row >= 0 && col >= 0 && row < frame.rows && col < frame.cols)
            v[std::size_t(row) * frame.cols + col] += value;
    };
    for (const FrameStar& s : stars)
        AddStar(add, s.x, s.y, s.flux);
    return v;
}

bool WriteXyList(const QString& path, const QList<FrameStar>& stars)
{
    QFile::remove(path);
    fitsfile* f = nullptr;
    int status = 0;
    const QByteArray name = QFile::encodeName(path);
    if (fits_create_diskfile(&f, name.constData(), &status))
        return false;
    // A FITS table cannot be the primary HDU, so an empty one goes first.
    long none[1] = { 0 };
    fits_create_img(f, BYTE_IMG, 0, none, &status);
    char* types[] = { const_cast<char*>("X"), const_cast<char*>("Y"), const_cast<char*>("FLUX") };
    char* forms[] = { const_cast<char*>("1D"), const_cast<char*>("1D"), const_cast<char*>("1D") };
    fits_create_tbl(f, BINARY_TBL, 0, 3, types, forms, nullptr, nullptr, &status);
    std::vector<double> x, y, flux;
    for (const FrameStar& s : stars) {
        // FITS counts pixels from 1, so a star at x = 0 is written as 1.
        x.push_back(s.x + 1.0);
        y.push_back(s.y + 1.0);
        flux.push_back(s.flux);
    }
    // The table starts with 0 rows and grows as columns are written; without stars it stays a
    // valid empty table.
    if (!x.empty()) {
        fits_write_col(f, TDOUBLE, 1, 1, 1, LONGLONG(x.size()), x.data(), &status);
        fits_write_col(f, TDOUBLE, 2, 1, 1, LONGLONG(y.size()), y.data(), &status);
        fits_write_col(f, TDOUBLE, 3, 1, 1, LONGLONG(flux.size()), flux.data(), &status);
    }
    fits_close_file(f, &status);
    return status == 0;
}
