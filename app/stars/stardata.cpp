/*
 * Collects comparison stars for an image and star rows for charts, from a local catalogue folder
 * when there is one and otherwise from VizieR. StarData derives the projection and the field from
 * the FITS header; GetLocalApass or VizierStars then turns records into position, magnitude and
 * B-V, and both pass them to keepIfOnImage, which applies the magnitude limit and the image
 * bounds. readUCAC and readTYC need no projection and return text rows together with the caller's
 * map parameters.
 */
#include "stars/stardata.h"

#include "common/dialogs.h"
#include "common/numtext.h"
#include "config/settingsfile.h"
#include "stars/vizier.h"
#include "stars/zonecatalog.h"

#include <cmath>
#include <cstdio>

namespace {

void say(const char* text)
{
    // Flushed at once, because stdout is buffered when it is not a terminal and the line would
    // otherwise appear late.
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// The complete local APASS folder, announced on the console; empty when none.
QString localApassDir()
{
    // APASS 16 is tried first, so it wins when both folders are complete.
    if (catCheck(QString::fromLatin1(kApass16Dir))) {
        say("local APASS 16 data found");
        return QString::fromLatin1(kApass16Dir);
    }
    if (catCheck(QString::fromLatin1(kApass14Dir))) {
        say("local APASS 14 data found");
        return QString::fromLatin1(kApass14Dir);
    }
    return {};
}

void keepIfOnImage(StarSelection& out, const SkyProjection& projection, const StarFieldGeometry& g,
    double ra, double de, double mag, std::optional<double> bv, double limit)
{
    // Written as a negation so that a NaN magnitude is dropped too. The limit itself is excluded:
    // with 15.0, a star of 15.0 is left out.
    if (!(mag < limit))
        return;
    const auto p = projection.toPixel(ra, de);
    if (!p)
        return;
    // The borders are excluded: a star at exactly 0 or at the full width or height is not kept.
    if (p->x > 0 && p->x < g.width && p->y > 0 && p->y < g.height)
        AddStar(out, CatalogStar { p->x, p->y, mag, bv });
}

std::optional<double> fieldAt(const std::vector<std::string_view>& f, std::size_t i)
{
    // A record too short and a field that is no number give the same empty result, so callers need
    // no length check.
    return i < f.size() ? FieldNumber(f[i]) : std::nullopt;
}

} // namespace

StarQuerySettings StarSettingsFromFile()
{
    const SettingsData s = ReadSettings();
    StarQuerySettings q;
    bool ok = false;
    // value(8) gives an empty text when the list is shorter; the conversion then fails and the
    // limit becomes 0, which StarFieldOf takes as no limit.
    const double limit = s.defaults.value(8).trimmed().toDouble(&ok);
    q.fieldLimit = (ok && limit > 0) ? limit : 0.0;
    q.showUrl = s.defaults.value(12).trimmed() == QLatin1String("2");
    return q;
}

std::optional<StarFieldGeometry> StarFieldOf(
    const FitsHeader& header, const SkyProjection& projection, double fieldLimit)
{
    const auto crpix1 = header.number("CRPIX1"), crpix2 = header.number("CRPIX2");
    const auto crval1 = header.number("CRVAL1"), crval2 = header.number("CRVAL2");
    if (!crpix1 || !crpix2 || !crval1 || !crval2)
        return std::nullopt;
    StarFieldGeometry g;
    // Without image dimensions the reference pixel is taken as the centre: a CRPIX1 of 512 gives a
    // width of 1024.
    g.width = 2 * *crpix1;
    g.height = 2 * *crpix2;
    g.ra = *crval1;
    g.de = *crval2;
    // A loaded image: its own size, and the sky position of its centre
    // (the reference pixel need not be the centre, and the astrometry fix
    // moves it).
    const auto naxis1 = header.number("NAXIS1"), naxis2 = header.number("NAXIS2");
    if (naxis1 && naxis2 && *naxis1 > 0 && *naxis2 > 0) {
        g.width = *naxis1;
        g.height = *naxis2;
        const auto centre = projection.toWorld(g.width / 2, g.height / 2);
        if (!centre)
            return std::nullopt;
        g.ra = centre->ra;
        g.de = centre->de;
    }
    const auto cdelt1 = header.number("CDELT1");
    // The pixel scale in CDELT1 is used only when no CD matrix describes the image; otherwise the
    // field is measured between two opposite corners.
    if (cdelt1 && !HasCdMatrix(header)) {
        // The sign of CDELT1 carries over: -0.0005 * 1024 gives -0.512. Whoever needs the size of
        // the field has to take the absolute value, as StarData and GetLocalApass do.
        g.field = *cdelt1 * g.width;
    } else {
        const auto a = projection.toWorld(0, 0), b = projection.toWorld(g.width, g.height);
        if (!a || !b)
            return std::nullopt;
        // Takes the short way round where right ascension wraps: from 359.9 to 0.1 the difference
        // is -359.8, and adding 360 makes it 0.2.
        double dra = b->ra - a->ra;
        if (dra > 180)
            dra -= 360;
        else if (dra < -180)
            dra += 360;
        // This is the diagonal of the image, whereas the CDELT1 branch gives its width.
        g.field = std::hypot(dra, b->de - a->de);
    }
    // Stops NaN or infinity from a damaged header before it reaches a catalogue search.
    if (!std::isfinite(g.field))
        return std::nullopt;
    // Compares the size without its sign; a field that is cut down comes out positive.
    if (fieldLimit > 0 && std::fabs(g.field) > fieldLimit)
        g.field = fieldLimit;
    return g;
}

void VizierStars(const QStringList& lines, const MagSourceInfo& source,
    const SkyProjection& projection, const StarFieldGeometry& geometry, double limit,
    StarSelection& out)
{
    for (const QString& line : lines) {
        // Lines that are not data are passed over. Rows without a position or a usable magnitude
        // are dropped as well, without being reported as a failure.
        if (!IsVizierDataLine(line))
            continue;
        const VizierStarRow row = ParseVizierLine(line);
        if (!row.ra || !row.de)
            continue;
        const auto mag = OnlineMagnitude(source.kind, row.m1, row.m2, row.m3);
        if (!mag)
            continue;
        keepIfOnImage(out, projection, geometry, *row.ra, *row.de, *mag, row.bv, limit);
    }
}

void GetLocalApass(const QString& dir, int source, const SkyProjection& projection,
    const StarFieldGeometry& geometry, double limit, StarSelection& out)
{
    std::vector<QByteArray> records;
    QString error;
    // A read error does not end the method: it is noted in `out`, and whatever `records` holds is
    // still processed, so a result can carry both a failure and stars.
    if (!ReadZoneRecords(
            dir, geometry.ra, geometry.de, std::fabs(geometry.field), records, &error)) {
        out.failure = StarSelection::Failure::LocalFile;
        out.error = error;
        say(qUtf8Printable(error));
    }
    const MagKind kind = MagSourceAt(source) ? MagSourceAt(source)->kind : MagKind::Column;
    // Indexed by source number, giving the position of the magnitude in the record: source 2 reads
    // field 6. Entries of computed sources go unread, since the kind is tested first.
    static const int column[] = { 3, 4, 6, 4, 5, 6, 7 }; // single column of each source
    for (const QByteArray& rec : records) {
        const auto f = SplitFields(std::string_view(rec.constData(), std::size_t(rec.size())));
        const auto ra = fieldAt(f, 1), de = fieldAt(f, 2);
        if (!ra || !de)
            continue;
        std::optional<double> mag;
        // Computed magnitudes combine several fields, and the result is empty when OnlineMagnitude
        // gives none. The range test in the last branch keeps the index inside the table.
        if (kind == MagKind::ComputedR)
            mag = OnlineMagnitude(kind, fieldAt(f, 6), fieldAt(f, 7), std::nullopt);
        else if (kind == MagKind::ComputedI)
            mag = OnlineMagnitude(kind, fieldAt(f, 4), fieldAt(f, 5), fieldAt(f, 7));
        else if (source >= 0 && source < 7)
            mag = fieldAt(f, std::size_t(column[source]));
        if (!mag)
            continue;
        const auto b = fieldAt(f, 3), v = fieldAt(f, 4);
        // Needs both magnitudes; a star lacking one is still kept, just without a B-V.
        const std::optional<double> bv = (b && v) ? std::optional<double>(*b - *v) : std::nullopt;
        keepIfOnImage(out, projection, geometry, *ra, *de, *mag, bv, limit);
    }
}

StarSelection StarData(const FitsHeader& header, double limit, int source)
{
    return StarData(header, limit, source, StarSettingsFromFile());
}

StarSelection StarData(
    const FitsHeader& header, double limit, int source, const StarQuerySettings& settings)
{
    StarSelection out;
    const auto info = MagSourceAt(source);
    // Has to come before the request is built, because info->suffix is used there.
    if (!info) {
        out.failure = StarSelection::Failure::BadSource;
        out.error = QStringLiteral("No magnitude source %1").arg(source);
        return out;
    }
    QString why;
    const auto projection = SkyProjection::FromHeader(header, &why);
    const auto geometry
        = projection ? StarFieldOf(header, *projection, settings.fieldLimit) : std::nullopt;
    if (!projection || !geometry) {
        out.failure = StarSelection::Failure::HeaderError;
        out.error = projection ? QStringLiteral("the header lacks CRPIX1, CRPIX2, CRVAL1 or CRVAL2")
                               : why;
        return out;
    }

    const QString local = localApassDir();
    // A local folder settles the matter: VizieR is not asked, even if reading fails or yields no
    // star.
    if (!local.isEmpty()) {
        GetLocalApass(local, source, *projection, *geometry, limit, out);
        return out;
    }

    // The request carries the size of the box, which is never negative.
    const QUrl url = VizierUrl(
        StarRequestQuery(geometry->ra, geometry->de, std::fabs(geometry->field), info->suffix));
    if (settings.showUrl) {
        // The address goes into HTML, where a bare "&" between query parameters would be misread,
        // so it is escaped.
        const QString address = url.toString(QUrl::FullyEncoded).toHtmlEscaped();
        InfoDialog(0, QStringLiteral("Getting stars from URL request: "),
            QStringLiteral("<a href=\"%1\">%1</a>").arg(address));
    }
    const VizierAnswer answer = VizierGet(url);
    if (answer.failure != VizierAnswer::Failure::None) {
        // Timeouts are kept apart from other failures, which are all reported as Network.
        out.failure = answer.failure == VizierAnswer::Failure::Timeout
            ? StarSelection::Failure::Timeout
            : StarSelection::Failure::Network;
        out.error = answer.error;
        out.service = answer.service;
        return out;
    }
    VizierStars(answer.lines, *info, *projection, *geometry, limit, out);
    return out;
}

QStringList LocalApassChartLines(const std::vector<QByteArray>& records)
{
    QStringList lines;
    for (const QByteArray& rec : records) {
        const auto f = SplitFields(std::string_view(rec.constData(), std::size_t(rec.size())));
        if (f.size() < 5)
            continue;
        // Stricter than GetLocalApass: a chart row must have a B-V, so a star lacking either
        // magnitude is dropped.
        const auto b = FieldNumber(f[3]), v = FieldNumber(f[4]);
        if (!b || !v)
            continue;
        // The fields are views into the bytes of `rec`; this copies them into text of their own.
        auto text
            = [&](std::size_t i) { return QString::fromUtf8(f[i].data(), qsizetype(f[i].size())); };
        // Fields "n 10.5 20.5 12.5 12.0" become "n 10.5 20.5 12.0 0.5": field 3 is left out, and
        // its difference from field 4 goes last.
        lines << text(0) + QLatin1Char(' ') + text(1) + QLatin1Char(' ') + text(2)
                + QLatin1Char(' ') + text(4) + QLatin1Char(' ') + PlainNumber(*b - *v);
    }
    return lines;
}

QStringList LocalTycChartLines(const std::vector<QByteArray>& records)
{
    QStringList lines;
    for (const QByteArray& rec : records) {
        const auto f = SplitFields(std::string_view(rec.constData(), std::size_t(rec.size())));
        if (f.size() < 5)
            continue;
        QStringList parts;
        for (std::size_t i = 0; i < 5; ++i)
            parts << QString::fromUtf8(f[i].data(), qsizetype(f[i].size()));
        const QStringList tyc = parts[0].split(QLatin1Char('-'));
        // The first field must split into three parts at its hyphens, otherwise the record is
        // skipped.
        if (tyc.size() != 3)
            continue;
        // Each row has eight parts: the five fields as they stand, then the three parts of the
        // designation, so "1-2-3" also adds "1 2 3".
        lines << (parts + tyc).join(QLatin1Char(' '));
    }
    return lines;
}

ChartRows readUCAC(double ra, double de, double field, const QStringList& mapparam)
{
    ChartRows out { {}, mapparam, {}, {} };
    const QString local = localApassDir();
    if (!local.isEmpty()) {
        std::vector<QByteArray> records;
        QString error;
        // The error goes to the console only; `failure` stays empty and the rows are made from
        // what `records` holds.
        if (!ReadZoneRecords(local, ra, de, field, records, &error))
            say(qUtf8Printable(error));
        out.rows = LocalApassChartLines(records);
        return out;
    }
    const VizierAnswer apass = VizierGet(VizierUrl(ChartApassQuery(ra, de, field)));
    if (apass.failure != VizierAnswer::Failure::None) {
        // `failure` receives the name of the service, not the error text.
        out.failure = apass.service;
        return out;
    }
    // Rows are filled in only after both requests succeed, so if this one fails, the APASS answer
    // is not returned either.
    const VizierAnswer ucac = VizierGet(VizierUrl(ChartUcacQuery(ra, de, field)));
    if (ucac.failure != VizierAnswer::Failure::None) {
        out.failure = ucac.service;
        return out;
    }
    say("URL response read");
    out.rows = apass.lines;
    out.ucacRows = ucac.lines;
    return out;
}

ChartRows readTYC(double ra, double de, double field, const QStringList& mapparam)
{
    ChartRows out { {}, mapparam, {}, {} };
    if (catCheck(QString::fromLatin1(kTycho2Dir))) {
        say("Local OLVEK TYC2 detected");
        std::vector<QByteArray> records;
        QString error;
        if (!ReadZoneRecords(QString::fromLatin1(kTycho2Dir), ra, de, field, records, &error))
            say(qUtf8Printable(error));
        // As in readUCAC, local rows are returned without a request, even after a read error.
        out.rows = LocalTycChartLines(records);
        return out;
    }
    // The HTTP client writes the request address to the console.
    const VizierAnswer answer = VizierGet(VizierUrl(ChartTycQuery(ra, de, field)));
    if (answer.failure != VizierAnswer::Failure::None) {
        out.failure = answer.service;
        return out;
    }
    say("URL response read");
    out.rows = answer.lines;
    return out;
}
