/*
 * Keeps a plate solution in a .wcs file beside the frame, merges it into the frame's header and
 * describes the solved field. WriteSidecar stores the solver's bytes unchanged, and ReadSidecar
 * hands back their cards only if a SkyProjection can be built from them. Those cards still count
 * pixels from 1; ApplySolvedWcs puts them into the frame's header and shifts them to count from 0.
 * DescribeSolution samples positions counted from 0, so it expects the shifted header, and
 * SolvedFieldText formats its result.
 */
#include "imaging/wcssidecar.h"

#include "common/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

// Reads 80-byte cards up to the END card, which is not included; whatever follows it is ignored.
// Bytes that do not begin with a SIMPLE card, or that run out before END, give nothing, so a
// truncated file is rejected as a whole.
std::optional<FitsHeader> WcsFileCards(const QByteArray& bytes)
{
    if (!bytes.startsWith("SIMPLE  ="))
        return std::nullopt;
    QStringList cards;
    for (qsizetype at = 0; at + 80 <= bytes.size(); at += 80) {
        const QByteArray card = bytes.mid(at, 80);
        // The rest of the card must be blank, so a keyword that merely starts with END does not
        // stop the reading.
        if (card.startsWith("END") && card.mid(3).trimmed().isEmpty())
            return FitsHeader(cards);
        cards << QString::fromLatin1(card);
    }
    return std::nullopt;
}

// Replaces one FITS ending in any letter case: m31.FITS becomes m31.wcs. Any other name keeps its
// ending, so m31.tif becomes m31.tif.wcs.
QString SidecarPath(const QString& framePath)
{
    static const QRegularExpression ending(
        QStringLiteral("\\.(fits|fit|fts)$"), QRegularExpression::CaseInsensitiveOption);
    QString base = framePath;
    const QRegularExpressionMatch m = ending.match(base);
    if (m.hasMatch())
        base.chop(m.capturedLength());
    return base + QStringLiteral(".wcs");
}

bool IsWcsKey(const QString& key)
{
    // The optional last letter covers alternate descriptions such as CRVAL1A; the SIP keys in the
    // second group take none. NAXIS keys do not match, so the frame keeps its own size when a
    // solution is applied.
    static const QRegularExpression wcs(
        QStringLiteral("^(WCSAXES|CTYPE\\d|CRVAL\\d|CRPIX\\d|CDELT\\d|CUNIT\\d|CROTA\\d|CD\\d_\\d|"
                       "PC\\d_\\d|PV\\d_\\d+|PS\\d_\\d+|LONPOLE|LATPOLE|RADESYS|RADECSYS|"
                       "EQUINOX|WCSNAME)[A-Z]?$|^(A|B|AP|BP)_(ORDER|DMAX|\\d+_\\d+)$"));
    return wcs.match(key.trimmed().toUpper()).hasMatch();
}

namespace {

QString keyOf(const QString& card)
{
    const int eq = card.indexOf(QLatin1Char('='));
    // A keyword fills at most the first eight columns. A later "=" belongs to text, as in "COMMENT
    // a = b", and the empty key returned for it never counts as a WCS key.
    if (eq < 0 || eq > 8)
        return QString();
    return card.left(eq).trimmed().toUpper();
}

} // namespace

// Drops every WCS card of the frame before adding those of the solution, so that no old matrix,
// scale or distortion term mixes with the new ones.
FitsHeader ApplySolvedWcs(const FitsHeader& frame, const FitsHeader& solution)
{
    QStringList cards;
    for (const QString& card : frame.cards())
        if (!IsWcsKey(keyOf(card)))
            cards << card;
    for (const QString& card : solution.cards())
        if (IsWcsKey(keyOf(card)))
            cards << card;
    FitsHeader out(cards);
    // Moves the reference pixel from FITS counting to the windows' 0-based positions: 512.5
    // becomes 511.5. The SIP terms work on offsets from this pixel and need no change. The shift
    // must happen once only, so do not pass an already shifted header as the solution.
    for (const char* key : { "CRPIX1", "CRPIX2" })
        if (const auto v = out.number(QString::fromLatin1(key)))
            out.setNumber(QString::fromLatin1(key), *v - 1.0);
    return out;
}

bool WriteSidecar(const QString& framePath, const QByteArray& wcsFile, QString* error)
{
    return writeFileAtomic(SidecarPath(framePath), wcsFile, error);
}

// Three results are possible: no file (present is false), a file that cannot be used (present,
// with an error), and a usable one (present, with the solution).
Sidecar ReadSidecar(const QString& framePath)
{
    Sidecar out;
    const QString path = SidecarPath(framePath);
    QFile file(path);
    if (!file.exists())
        return out;
    out.present = true;
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("%1 cannot be read (%2)").arg(path, file.errorString());
        return out;
    }
    // A WCS file is a few kilobytes; anything far larger is not one.
    const QByteArray bytes = file.read(1 << 20);
    // At most 1 MiB has been read, so a file whose END card lies beyond that is reported as not
    // being a header.
    const auto cards = WcsFileCards(bytes);
    if (!cards) {
        out.error = QStringLiteral("%1 is not a FITS header").arg(path);
        return out;
    }
    QString why;
    // Built only as a test; the projection itself is discarded.
    if (!SkyProjection::FromHeader(*cards, &why)) {
        out.error = QStringLiteral("%1 holds no usable world coordinates (%2)").arg(path, why);
        return out;
    }
    out.solution = cards;
    return out;
}

std::optional<SolvedField> DescribeSolution(const FitsHeader& header, int cols, int rows)
{
    const auto proj = SkyProjection::FromHeader(header);
    if (!proj || cols <= 0 || rows <= 0)
        return std::nullopt;
    // Pixel centres lie on whole numbers from 0, so 100 columns have their middle at 49.5 and
    // their outer edges at -0.5 and 99.5, the full 100 pixels apart.
    const double cx = (cols - 1) / 2.0, cy = (rows - 1) / 2.0;
    const auto centre = proj->toWorld(cx, cy);
    const auto left = proj->toWorld(-0.5, cy), right = proj->toWorld(cols - 0.5, cy);
    const auto top = proj->toWorld(cx, -0.5), bottom = proj->toWorld(cx, rows - 0.5);
    const auto up = proj->toWorld(cx, cy - 10.0), east = proj->toWorld(cx + 10.0, cy);
    if (!centre || !left || !right || !top || !bottom || !up || !east)
        return std::nullopt;
    SolvedField f;
    f.centre = *centre;
    f.widthDeg = SkySeparationPa(*left, *right).separation;
    f.heightDeg = SkySeparationPa(*top, *bottom).separation;
    const TailPa toUp = SkySeparationPa(*centre, *up);
    const TailPa toRight = SkySeparationPa(*centre, *east);
    // The geometric mean of two 10-pixel steps from the centre, one up and one right. If both span
    // 0.005 degrees, the scale is 0.0005 degrees or 1.8 arc seconds a pixel.
    f.scaleArcsec = std::sqrt(toUp.separation * toRight.separation) / 10.0 * 3600.0;
    f.rotationDeg = toUp.pa;
    // The difference is wrapped to within half a turn before its sign is tested. With up at PA 350
    // and right at PA 80 it is -270, which wraps to +90: east is right.
    f.eastRight = std::remainder(toRight.pa - toUp.pa, 360.0) > 0.0;
    f.sipOrder = int(header.number(QStringLiteral("A_ORDER")).value_or(0.0));
    return f;
}

namespace {

QString sexagesimal(double value, int fieldWidth, int decimals, bool sign)
{
    const double scale = std::pow(10.0, decimals);
    const bool negative = value < 0.0;
    // Rounds the total once, before it is split, so the seconds cannot show as 60: 1.99999999 with
    // two decimals becomes 7200 seconds and prints as 02 00 00.00.
    double v = std::round(std::fabs(value) * 3600.0 * scale) / scale;
    const int whole = int(v / 3600.0);
    v -= whole * 3600.0;
    const int minutes = int(v / 60.0);
    v -= minutes * 60.0;
    const QString seconds = QString::number(v, 'f', decimals)
                                .rightJustified(decimals > 0 ? 3 + decimals : 2, QLatin1Char('0'));
    QString text = QStringLiteral("%1 %2 %3")
                       .arg(whole, fieldWidth, 10, QLatin1Char('0'))
                       .arg(minutes, 2, 10, QLatin1Char('0'))
                       .arg(seconds);
    // Added separately because the whole part loses the sign below one degree: -0.5 must read -00
    // 30 00.0.
    if (sign)
        text.prepend(negative ? QLatin1Char('-') : QLatin1Char('+'));
    return text;
}

} // namespace

QString SolvedFieldText(const SolvedField& f)
{
    // 15 degrees make one hour, so 82.5 degrees becomes 05 30 00.00.
    const QStringList ra = sexagesimal(f.centre.ra / 15.0, 2, 2, false).split(QLatin1Char(' '));
    const QStringList de = sexagesimal(f.centre.de, 2, 1, true).split(QLatin1Char(' '));
    QString text
        = QStringLiteral("Centre RA %1h%2m%3s Dec %4\u00b0%5'%6\" (%7, %8 deg)\n")
              .arg(ra.value(0), ra.value(1), ra.value(2), de.value(0), de.value(1), de.value(2),
                  QString::number(f.centre.ra, 'f', 5), QString::number(f.centre.de, 'f', 5));
    text += QStringLiteral("Field %1' x %2'\n")
                .arg(QString::number(f.widthDeg * 60.0, 'f', 1),
                    QString::number(f.heightDeg * 60.0, 'f', 1));
    text += QStringLiteral("Pixel scale %1\"/px\n").arg(QString::number(f.scaleArcsec, 'f', 3));
    text += QStringLiteral("Rotation: up is PA %1\u00b0, east %2\n")
                .arg(QString::number(f.rotationDeg, 'f', 1),
                    f.eastRight ? QStringLiteral("right") : QStringLiteral("left"));
    text += f.sipOrder > 0 ? QStringLiteral("TAN-SIP, order %1").arg(f.sipOrder)
                           : QStringLiteral("TAN");
    return text;
}
