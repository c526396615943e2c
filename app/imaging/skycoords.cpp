/*
 * Turns FITS header cards into a wcslib description and converts positions with it in both
 * directions. FromHeader parses the cards, cuts the result down to two axes, repairs and checks
 * it, and creates a SkyProjection only when all of that succeeds, so toWorld and toPixel start
 * from a description that is already set up. PixToWorld, WorldtoPix and CalcTailpa parse the
 * header anew on each call; code with many positions to convert should keep one SkyProjection.
 * Failures come back as empty optionals. The spherical geometry and the pixel scale are plain
 * arithmetic without wcslib.
 */
#include "imaging/skycoords.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <wcslib/wcs.h>
#include <wcslib/wcsfix.h>
#include <wcslib/wcshdr.h>

// Owns the wcslib structure together with the axis order that both conversions need as array
// indexes.
struct SkyProjection::Impl {
    wcsprm wcs {};
    bool initialised = false;
    int lng = 0; // world axis of right ascension (0 or 1)
    int lat = 1; // world axis of declination
    ~Impl()
    {
        // Set only after wcssub has succeeded. On a wcssub failure FromHeader frees the structure
        // itself and leaves the flag false, so it is not freed twice.
        if (initialised)
            wcsfree(&wcs);
    }
};

SkyProjection::SkyProjection(std::unique_ptr<Impl> impl)
    : d(std::move(impl))
{
}
// The moves and the destructor are defaulted here, not in the header, because unique_ptr can
// delete an Impl only where that type is complete. A moved-from projection holds no Impl and must
// not be used for conversions.
SkyProjection::SkyProjection(SkyProjection&&) noexcept = default;
SkyProjection& SkyProjection::operator=(SkyProjection&&) noexcept = default;
SkyProjection::~SkyProjection() = default;

namespace {

// Frees the array that wcspih allocates on every way out of FromHeader. The projection keeps its
// own copy made by wcssub, so nothing points into this array afterwards.
struct ParsedWcs {
    wcsprm* list = nullptr;
    int count = 0;
    ~ParsedWcs()
    {
        if (list)
            wcsvfree(&count, &list);
    }
};

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

std::optional<SkyProjection> SkyProjection::FromHeader(const FitsHeader& header, QString* error)
{
    // A local copy, because wcspih takes a writable buffer; its length is passed as a number of
    // 80-character cards.
    QByteArray text = header.text();
    const int nkeyrec = int(text.size() / 80);
    int nreject = 0;
    ParsedWcs parsed;
    const int status
        = wcspih(text.data(), nkeyrec, WCSHDR_all, 0, &nreject, &parsed.count, &parsed.list);
    if (status != 0 || parsed.count <= 0 || !parsed.list) {
        fail(error, QStringLiteral("the header holds no world coordinate system"));
        return std::nullopt;
    }
    // The first description is the fallback; the loop replaces it with the one whose alternate
    // letter is blank.
    wcsprm* chosen = &parsed.list[0];
    for (int i = 0; i < parsed.count; ++i)
        if (parsed.list[i].alt[0] == ' ' || parsed.list[i].alt[0] == '\0') {
            chosen = &parsed.list[i];
            break;
        }
    if (chosen->naxis < 2) {
        fail(error, QStringLiteral("the header's world coordinate system has fewer than two axes"));
        return std::nullopt;
    }

    auto impl = std::make_unique<Impl>();
    // Tells wcslib that this structure has never been set up, so wcssub allocates its memory
    // without first trying to release old pointers.
    impl->wcs.flag = -1;
    // Keep the image's two pixel axes; a third (colour) axis is dropped.
    int nsub = 2;
    int axes[2] = { 1, 2 };
    int subStatus = wcssub(1, chosen, &nsub, axes, &impl->wcs);
    if (subStatus != 0) {
        wcsfree(&impl->wcs);
        fail(error, QStringLiteral("the image axes cannot be separated from the other WCS axes"));
        return std::nullopt;
    }
    // From here on the destructor of Impl does the wcsfree, so the later error returns need no
    // clean-up of their own.
    impl->initialised = true;
    int fixStat[NWCSFIX];
    wcsfix(7, nullptr, &impl->wcs, fixStat);
    // celfix and cylfix set the WCS up themselves. When that failed (a
    // singular matrix), a second wcsset fails again and loses the matrices
    // the first one allocated.
    if (fixStat[CELFIX] > 0 || fixStat[CYLFIX] > 0 || wcsset(&impl->wcs) != 0) {
        fail(error, QStringLiteral("the header's world coordinate system is not valid"));
        return std::nullopt;
    }
    // Right ascension and declination on the two image axes, in either order.
    if (impl->wcs.lng < 0 || impl->wcs.lat < 0 || impl->wcs.lng + impl->wcs.lat != 1) {
        fail(error,
            QStringLiteral(
                "the header has no celestial world coordinates (RA/Dec) on the image axes"));
        return std::nullopt;
    }
    // These are 0-based and negative when the axis is absent. The test above lets through only the
    // pairs 0,1 and 1,0, so both are valid indexes into the two-element world arrays below.
    impl->lng = impl->wcs.lng;
    impl->lat = impl->wcs.lat;
    return SkyProjection(std::move(impl));
}

std::optional<SkyPoint> SkyProjection::toWorld(double x, double y) const
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    const double pix[2] = { x, y };
    double img[2], world[2], phi = 0, theta = 0;
    int stat = 0;
    // The return value reports on the call and stat on the single coordinate; both must be 0
    // before the result is used.
    if (wcsp2s(&d->wcs, 1, 2, pix, img, &phi, &theta, world, &stat) != 0 || stat != 0)
        return std::nullopt;
    if (!std::isfinite(world[0]) || !std::isfinite(world[1]))
        return std::nullopt;
    // fmod keeps the sign of its argument, so -30 stays -30 and needs the added turn to become
    // 330, while 400 becomes 40.
    double ra = std::fmod(world[d->lng], 360.0);
    if (ra < 0)
        ra += 360.0;
    return SkyPoint { ra, world[d->lat] };
}

std::optional<PixelPoint> SkyProjection::toPixel(double ra, double de) const
{
    // Declinations beyond the poles are refused here; right ascension only has to be finite and
    // may lie outside 0 to 360.
    if (!std::isfinite(ra) || !std::isfinite(de) || std::fabs(de) > 90.0)
        return std::nullopt;
    double world[2];
    // Filled by axis index, so a transposed header gets declination as its first world coordinate.
    world[d->lng] = ra;
    world[d->lat] = de;
    double img[2], pix[2], phi = 0, theta = 0;
    int stat = 0;
    if (wcss2p(&d->wcs, 1, 2, world, &phi, &theta, img, pix, &stat) != 0 || stat != 0)
        return std::nullopt;
    if (!std::isfinite(pix[0]) || !std::isfinite(pix[1]))
        return std::nullopt;
    return PixelPoint { pix[0], pix[1] };
}

std::optional<SkyPoint> PixToWorld(const FitsHeader& header, double x, double y)
{
    const auto wcs = SkyProjection::FromHeader(header);
    if (!wcs)
        return std::nullopt;
    return wcs->toWorld(x, y);
}

std::optional<PixelPoint> WorldtoPix(const FitsHeader& header, double ra, double de)
{
    const auto wcs = SkyProjection::FromHeader(header);
    if (!wcs)
        return std::nullopt;
    return wcs->toPixel(ra, de);
}

FitsHeader ChartHeader(double ra, double de, double field)
{
    // A field of 2 degrees gives -0.0009765625 degrees a pixel. With the same negative step on
    // both axes, right ascension grows toward smaller x and declination toward smaller y.
    const double scale = -(field / 2048.0);
    return FitsHeader(QStringList {
        FitsHeader::integerCard("NAXIS", 2),
        FitsHeader::integerCard("NAXIS1", 2048),
        FitsHeader::stringCard("CTYPE1", "RA---TAN"),
        FitsHeader::numberCard("CRVAL1", ra),
        FitsHeader::numberCard("CRPIX1", 1024),
        FitsHeader::stringCard("CUNIT1", "deg"),
        FitsHeader::numberCard("CDELT1", scale),
        FitsHeader::integerCard("NAXIS2", 1536),
        FitsHeader::stringCard("CTYPE2", "DEC--TAN"),
        FitsHeader::numberCard("CRVAL2", de),
        FitsHeader::numberCard("CRPIX2", 768),
        FitsHeader::stringCard("CUNIT2", "deg"),
        FitsHeader::numberCard("CDELT2", scale),
    });
}

// Takes the separation from the spherical law of cosines and the angle from atan2, working in
// radians. From (0, 0) to (1, 0) the cosine is cos 1°, so the separation is 1 degree, and
// atan2(sin 1°, 0) gives PA 90, due east.
TailPa SkySeparationPa(SkyPoint from, SkyPoint to)
{
    constexpr double rad = M_PI / 180.0;
    const double a1 = from.ra * rad, d1 = from.de * rad;
    const double a2 = to.ra * rad, d2 = to.de * rad;
    const double da = a2 - a1;
    if (da == 0.0 && d1 == d2)
        return TailPa {};
    // Rounding can push the cosine just past 1 for (nearly) equal points.
    const double c = std::clamp(
        std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos(da), -1.0, 1.0);
    const double sep = std::acos(c);
    // atan2 gives a negative angle for targets to the west: from (0, 0) to (359, 0) it is -90
    // degrees, which the added turn makes 270.
    double pa = std::atan2(std::sin(da), std::cos(d1) * std::tan(d2) - std::sin(d1) * std::cos(da));
    if (pa < 0)
        pa += 2 * M_PI;
    double paDeg = pa / rad;
    // A tiny negative angle plus a full turn can round to exactly 360; folding it back keeps the
    // result below 360.
    if (paDeg >= 360.0)
        paDeg -= 360.0;
    return TailPa { sep / rad, paDeg };
}

std::optional<TailPa> CalcTailpa(const FitsHeader& header, double x, double y, double xt, double yt)
{
    const auto wcs = SkyProjection::FromHeader(header);
    if (!wcs)
        return std::nullopt;
    // Both points go through the same projection, and their order matters: the angle is measured
    // at the first.
    const auto p1 = wcs->toWorld(x, y);
    const auto p2 = wcs->toWorld(xt, yt);
    if (!p1 || !p2)
        return std::nullopt;
    return SkySeparationPa(*p1, *p2);
}

bool HasCdMatrix(const FitsHeader& header)
{
    for (const char* key : { "CD1_1", "CD1_2", "CD2_1", "CD2_2" })
        if (header.contains(QString::fromLatin1(key)))
            return true;
    return false;
}

// With CD1_1 = -0.0005, CD2_2 = 0.0005 and no cross terms, the determinant is -2.5e-7 and the
// scale 0.0005 degrees. A CD matrix with determinant 0 gives nothing; it does not fall back to
// CDELT1.
std::optional<double> HeaderPixelScale(const FitsHeader& header)
{
    double scale = 0.0;
    if (HasCdMatrix(header)) {
        auto cd = [&](const char* key) {
            return header.number(QString::fromLatin1(key)).value_or(0.0);
        };
        scale = std::sqrt(std::fabs(cd("CD1_1") * cd("CD2_2") - cd("CD1_2") * cd("CD2_1")));
    } else if (const auto cdelt1 = header.number(QStringLiteral("CDELT1"))) {
        scale = std::fabs(*cdelt1);
    }
    if (!std::isfinite(scale) || !(scale > 0.0))
        return std::nullopt;
    return scale;
}
