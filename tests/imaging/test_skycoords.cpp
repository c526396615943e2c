/*
 * Checks the conversion between image pixels and sky positions, and the separations and position
 * angles derived from it. Most headers are built in memory from FITS cards so that the answers can
 * be worked out by hand; two stored frames add real headers. A header goes through PixToWorld,
 * WorldtoPix or CalcTailpa, which return optionals, so tests assert that a value exists before
 * dereferencing it. A failed ASSERT ends the whole test, including the remaining rows of a case
 * table. Angles are in degrees, pixel positions use the same numbering as CRPIX, and the tests
 * share no state.
 */
#include "imaging/fitsread.h"
#include "imaging/skycoords.h"
#include "support/workdir.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

FitsHeader headerOf(const QStringList& cards)
{
    return FitsHeader(cards);
}

// A 1000 x 800 image centred on (150, 30) with 1"/pixel, north up, east left,
// in one of the three FITS forms of the linear transformation.
FitsHeader tanHeader(const QString& form, double rotationDeg = 0.0)
{
    // One arcsecond in degrees, the unit of CDELT and the CD matrix here.
    const double s = 1.0 / 3600.0;
    const double t = rotationDeg * M_PI / 180.0;
    // NAXIS has to stay the first card, because the colour cube test overwrites cards[0] to change
    // it. The reference pixel is the middle of pixels numbered from 1: (1 + 1000) / 2 = 500.5 and
    // (1 + 800) / 2 = 400.5.
    QStringList cards { FitsHeader::numberCard("NAXIS", 2), FitsHeader::numberCard("NAXIS1", 1000),
        FitsHeader::numberCard("NAXIS2", 800), FitsHeader::stringCard("CTYPE1", "RA---TAN"),
        FitsHeader::stringCard("CTYPE2", "DEC--TAN"), FitsHeader::numberCard("CRVAL1", 150.0),
        FitsHeader::numberCard("CRVAL2", 30.0), FitsHeader::numberCard("CRPIX1", 500.5),
        FitsHeader::numberCard("CRPIX2", 400.5) };
    // The CD elements are the products CDELTi * PCi_j of the next branch, multiplied out. CD1_2,
    // for instance, is -s * sin(t) in both. A sign changed in one branch alone makes the forms
    // describe different images.
    if (form == "CD") {
        cards << FitsHeader::numberCard("CD1_1", -s * std::cos(t))
              << FitsHeader::numberCard("CD1_2", -s * std::sin(t))
              << FitsHeader::numberCard("CD2_1", -s * std::sin(t))
              << FitsHeader::numberCard("CD2_2", s * std::cos(t));
    } else if (form == "PC") {
        cards << FitsHeader::numberCard("CDELT1", -s) << FitsHeader::numberCard("CDELT2", s)
              << FitsHeader::numberCard("PC1_1", std::cos(t))
              << FitsHeader::numberCard("PC1_2", std::sin(t))
              << FitsHeader::numberCard("PC2_1", -std::sin(t))
              << FitsHeader::numberCard("PC2_2", std::cos(t));
    } else {
        // Any form other than "CD" or "PC" ends up here, so a misspelt name silently yields a
        // CROTA2 header.
        cards << FitsHeader::numberCard("CDELT1", -s) << FitsHeader::numberCard("CDELT2", s)
              << FitsHeader::numberCard("CROTA2", rotationDeg);
    }
    return headerOf(cards);
}

FitsHeader realHeader(const char* file)
{
    const FitsImageFile f = ReadFitsImage(testData(QString("ccd/") + file));
    // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
    // function that returns one. After a failure the header is still handed back and the calling
    // test carries on with it.
    EXPECT_EQ(f.status, FitsImageFile::Status::Image);
    return f.header;
}

} // namespace

TEST(SkyCoords, ChartHeaderHasThe13KeysAndCentreAtReferencePixel)
{
    const FitsHeader h = ChartHeader(10.0, 20.0, 2.0);
    const QStringList keys { "NAXIS", "NAXIS1", "CTYPE1", "CRVAL1", "CRPIX1", "CUNIT1", "CDELT1",
        "NAXIS2", "CTYPE2", "CRVAL2", "CRPIX2", "CUNIT2", "CDELT2" };
    // Must be an ASSERT: the loop below indexes 13 cards and would run past the end of a shorter
    // header.
    ASSERT_EQ(h.size(), 13);
    // Checks the order as well as the presence of the keys. Each is padded to the 8 columns of a
    // FITS keyword and followed by "= ", so "NAXIS" cannot match the NAXIS1 card.
    for (int i = 0; i < 13; ++i)
        EXPECT_TRUE(h.cards()[i].startsWith(keys[i].leftJustified(8) + "= ")) << i;
    EXPECT_EQ(h.value("CTYPE1").value(), "RA---TAN");
    EXPECT_EQ(h.value("NAXIS").value(), "2"); // integer keys stay integers
    EXPECT_EQ(h.value("NAXIS1").value(), "2048");
    EXPECT_EQ(h.value("NAXIS2").value(), "1536");
    EXPECT_DOUBLE_EQ(h.number("CRPIX1").value(), 1024);
    EXPECT_DOUBLE_EQ(h.number("CRPIX2").value(), 768);
    // The width of 2 degrees is spread over 2048 pixels. Both steps are negative: RA grows to the
    // left, and declination grows towards smaller y, which puts row 0 at the northern edge.
    EXPECT_DOUBLE_EQ(h.number("CDELT1").value(), -2.0 / 2048);
    EXPECT_DOUBLE_EQ(h.number("CDELT2").value(), -2.0 / 2048);
    const auto p = WorldtoPix(h, 10.0, 20.0);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, 1024.0, 1e-9);
    EXPECT_NEAR(p->y, 768.0, 1e-9);
    const auto w = PixToWorld(h, 1024.0, 768.0);
    ASSERT_TRUE(w.has_value());
    EXPECT_NEAR(w->ra, 10.0, 1e-12);
    EXPECT_NEAR(w->de, 20.0, 1e-12);
    // The chart is 2 degrees wide: its left and right edges lie 1 degree
    // from the centre (tangent-plane distance), east to the left.
    const auto left = PixToWorld(h, 0.0, 768.0);
    ASSERT_TRUE(left.has_value());
    EXPECT_GT(left->ra, 10.0);
    // Pixel 0 is 1024 steps of 2/2048 degrees from the centre, so 1 degree in the tangent plane.
    // The angle on the sky is the arctangent of that, about 0.9999 degrees, a difference the 1e-6
    // tolerance can see.
    EXPECT_NEAR(
        SkySeparationPa({ 10, 20 }, *left).separation, std::atan(M_PI / 180) * 180 / M_PI, 1e-6);
}

TEST(SkyCoords, KnownHeaderCentreAndRoundTripOnRealFrames)
{
    // The reference values are written out here instead of being read from the header under test,
    // so a misread key cannot agree with itself.
    struct {
        const char* file;
        double crpix1, crpix2, crval1, crval2;
        std::vector<std::pair<double, double>> pixels;
    } cases[] = {
        { "LT_RATCam_20120312_39_R100.fits", 512, 512, 146.295246667, 17.763485744,
            { { 0, 0 }, { 1023, 1023 }, { 100.25, 900.75 }, { 512, 3 } } },
        { "ccdproc_sip-wcs.fit", 37.5, 25, 280.544106813, 0.112838900008,
            { { 0, 0 }, { 99, 49 }, { 10.5, 40.25 }, { 70, 3 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const FitsHeader h = realHeader(c.file);
        // The reference pixel must map to CRVAL whatever the matrix is, so this isolates an offset
        // error, such as counting pixels from 0, from an error in scale or rotation.
        const auto centre = PixToWorld(h, c.crpix1, c.crpix2);
        ASSERT_TRUE(centre.has_value());
        EXPECT_NEAR(centre->ra, c.crval1, 1e-9);
        EXPECT_NEAR(centre->de, c.crval2, 1e-9);
        for (const auto& [x, y] : c.pixels) {
            const auto sky = PixToWorld(h, x, y);
            ASSERT_TRUE(sky.has_value());
            const auto back = WorldtoPix(h, sky->ra, sky->de);
            ASSERT_TRUE(back.has_value());
            // The round trip alone would also pass if both directions shared the same mistake; the
            // check of the centre above ties it to the sky.
            EXPECT_NEAR(back->x, x, 1e-6) << x << "," << y;
            EXPECT_NEAR(back->y, y, 1e-6) << x << "," << y;
        }
    }
}

// The Liverpool frame carries CDELT, CROTA and a CD matrix; the CD matrix
// rules (the camera is turned by about 90 degrees).
TEST(SkyCoords, LiverpoolFrameFollowsItsCdMatrix)
{
    const FitsHeader h = realHeader("LT_RATCam_20120312_39_R100.fits");
    // The second column of the CD matrix, which is all that a step along y uses. 100 pixels give
    // about -0.00774 degrees in the east direction and -0.00005 in the north direction.
    const double cd12 = -7.7419029E-05, cd22 = -4.61431E-07;
    const auto sep = CalcTailpa(h, 512, 512, 512, 612); // 100 pixels along +y
    ASSERT_TRUE(sep.has_value());
    EXPECT_NEAR(sep->separation, 100 * std::hypot(cd12, cd22), 1e-8);
    // East comes first in atan2 because position angle runs from north through east. Here it gives
    // about -90.34, and adding 360 brings it into range as 269.66, almost due west.
    EXPECT_NEAR(sep->pa, 360.0 + std::atan2(cd12, cd22) * 180 / M_PI, 1e-4);
}

TEST(SkyCoords, CdPcAndCrota2FormsAgree)
{
    // Zero, a positive and a negative angle: a wrong sign on the sine terms does not show at 0.
    for (double rot : { 0.0, 30.0, -75.0 }) {
        SCOPED_TRACE(rot);
        const FitsHeader cd = tanHeader("CD", rot), pc = tanHeader("PC", rot),
                         crota = tanHeader("CROTA2", rot);
        for (auto [x, y] : { std::pair { 1.0, 1.0 }, { 1000.0, 800.0 }, { 250.0, 600.0 } }) {
            const auto a = PixToWorld(cd, x, y), b = PixToWorld(pc, x, y),
                       c = PixToWorld(crota, x, y);
            ASSERT_TRUE(a && b && c);
            EXPECT_NEAR(a->ra, b->ra, 1e-9);
            EXPECT_NEAR(a->de, b->de, 1e-9);
            EXPECT_NEAR(a->ra, c->ra, 1e-9);
            EXPECT_NEAR(a->de, c->de, 1e-9);
        }
        // With the image rotated by CROTA2 = r, the image's +y axis points to
        // position angle -r (north through east).
        const auto up = CalcTailpa(crota, 500.5, 400.5, 500.5, 500.5);
        ASSERT_TRUE(up.has_value());
        // The fmod keeps the expected angle below 360: rotations of 0, 30 and -75 give 0, 330 and
        // 75.
        EXPECT_NEAR(up->pa, std::fmod(360.0 - rot, 360.0), 1e-6);
        // A tangent-plane offset of 100" is atan(100") on the sky.
        EXPECT_NEAR(up->separation, std::atan(100.0 / 3600.0 * M_PI / 180) * 180 / M_PI, 1e-10);
    }
}

TEST(SkyCoords, ThirdWcsAxisOfAColourCubeIsDropped)
{
    QStringList cards = tanHeader("CD", 20.0).cards();
    cards[0] = FitsHeader::numberCard("NAXIS", 3);
    // The third axis has its own type, reference and step but no matrix element linking it to the
    // first two, so the sky position cannot depend on it.
    cards << FitsHeader::numberCard("NAXIS3", 3) << FitsHeader::numberCard("WCSAXES", 3)
          << FitsHeader::stringCard("CTYPE3", "RGB") << FitsHeader::numberCard("CRPIX3", 1)
          << FitsHeader::numberCard("CRVAL3", 0) << FitsHeader::numberCard("CDELT3", 1);
    const FitsHeader cube(cards), flat = tanHeader("CD", 20.0);
    for (auto [x, y] : { std::pair { 3.0, 7.0 }, { 999.0, 20.0 } }) {
        const auto a = PixToWorld(cube, x, y), b = PixToWorld(flat, x, y);
        ASSERT_TRUE(a && b);
        EXPECT_NEAR(a->ra, b->ra, 1e-12);
        EXPECT_NEAR(a->de, b->de, 1e-12);
        const auto back = WorldtoPix(cube, a->ra, a->de);
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->x, x, 1e-7);
        EXPECT_NEAR(back->y, y, 1e-7);
    }
    // A third axis coupled to the image axes cannot be dropped.
    cards << FitsHeader::numberCard("PC1_3", 0.5);
    // Added only after the cube has been checked. With PC1_3 = 0.5 the first world axis would also
    // depend on the position along the colour axis, so two pixel coordinates no longer fix a sky
    // position, and an error text is expected instead of a projection.
    QString error;
    EXPECT_FALSE(SkyProjection::FromHeader(FitsHeader(cards), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

// A transposed WCS (declination on the first axis) converts with RA and Dec
// in their places: pixel (y, x) of it is pixel (x, y) of the usual header.
TEST(SkyCoords, DeclinationOnTheFirstAxis)
{
    const double s = 1.0 / 3600.0;
    const FitsHeader usual = tanHeader("CROTA2", 0.0);
    // Every per-axis value is swapped together with its type: CRVAL, CRPIX and CDELT of axis 1 now
    // belong to declination. Usual pixel (900, 120) becomes (120, 900), and its declination offset
    // stays (120 - 400.5) arcseconds.
    const FitsHeader transposed(QStringList { FitsHeader::integerCard("NAXIS", 2),
        FitsHeader::stringCard("CTYPE1", "DEC--TAN"), FitsHeader::stringCard("CTYPE2", "RA---TAN"),
        FitsHeader::numberCard("CRVAL1", 30.0), FitsHeader::numberCard("CRVAL2", 150.0),
        FitsHeader::numberCard("CRPIX1", 400.5), FitsHeader::numberCard("CRPIX2", 500.5),
        FitsHeader::numberCard("CDELT1", s), FitsHeader::numberCard("CDELT2", -s) });
    for (auto [x, y] : { std::pair { 500.5, 400.5 }, { 1.0, 1.0 }, { 900.0, 120.0 } }) {
        const auto a = PixToWorld(usual, x, y), b = PixToWorld(transposed, y, x);
        ASSERT_TRUE(a && b);
        EXPECT_NEAR(b->ra, a->ra, 1e-11);
        EXPECT_NEAR(b->de, a->de, 1e-11);
        const auto back = WorldtoPix(transposed, b->ra, b->de);
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->x, y, 1e-7);
        EXPECT_NEAR(back->y, x, 1e-7);
    }
}

TEST(SkyCoords, HeadersWithoutCelestialWcsFailClearly)
{
    // The rows range from no cards at all, through linear axes and a lone declination axis, to the
    // first 30 cards of a real frame, cut off before its celestial keys. One celestial axis is not
    // enough for a projection.
    struct {
        const char* name;
        QStringList cards;
    } cases[] = {
        { "empty", {} },
        { "no_wcs_keys",
            { FitsHeader::numberCard("NAXIS", 2), FitsHeader::numberCard("NAXIS1", 10),
                FitsHeader::numberCard("NAXIS2", 10), FitsHeader::numberCard("EXPTIME", 30) } },
        { "linear_axes",
            { FitsHeader::numberCard("NAXIS", 2), FitsHeader::stringCard("CTYPE1", "X"),
                FitsHeader::stringCard("CTYPE2", "Y"), FitsHeader::numberCard("CDELT1", 1),
                FitsHeader::numberCard("CDELT2", 1) } },
        { "declination_only",
            { FitsHeader::numberCard("NAXIS", 2), FitsHeader::stringCard("CTYPE1", "X"),
                FitsHeader::stringCard("CTYPE2", "DEC--TAN") } },
        { "real_frame_without_wcs", realHeader("ccdproc_sip-wcs.fit").cards().mid(0, 30) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FitsHeader h(c.cards);
        QString error;
        EXPECT_FALSE(SkyProjection::FromHeader(h, &error).has_value());
        EXPECT_FALSE(error.isEmpty());
        // The free functions have no error argument, so an empty optional is how they report the
        // same failure.
        EXPECT_FALSE(PixToWorld(h, 1, 1).has_value());
        EXPECT_FALSE(WorldtoPix(h, 10, 10).has_value());
        EXPECT_FALSE(CalcTailpa(h, 1, 1, 2, 2).has_value());
    }
}

TEST(SkyCoords, PositionAngleNorthEastSouthWest)
{
    // East and west start on the equator, where 1 degree of RA is 1 degree on the sky and the
    // angle is exactly 90 or 270; away from it both would differ. The last row crosses RA 0, where
    // the raw difference of -359 has to count as +1.
    struct {
        const char* name;
        SkyPoint to;
        double pa;
    } cases[] = {
        { "north", { 100.0, 11.0 }, 0.0 },
        { "east", { 101.0, 0.0 }, 90.0 },
        { "south", { 100.0, -1.0 }, 180.0 },
        { "west", { 99.0, 0.0 }, 270.0 },
        { "east_across_zero", { 0.5, 0.0 }, 90.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The start point depends on the row's name: any name not listed starts at (100, 0).
        // Renaming a row, or adding one that starts elsewhere, needs a change here too. The
        // std::string makes this a comparison of text and not of pointers.
        const SkyPoint from = std::string(c.name) == "north" ? SkyPoint { 100.0, 10.0 }
            : std::string(c.name) == "east_across_zero"      ? SkyPoint { 359.5, 0.0 }
                                                             : SkyPoint { 100.0, 0.0 };
        const TailPa t = SkySeparationPa(from, c.to);
        EXPECT_NEAR(t.pa, c.pa, 1e-9);
        EXPECT_NEAR(t.separation, 1.0, 1e-9);
        EXPECT_GE(t.pa, 0.0);
        EXPECT_LT(t.pa, 360.0);
    }
    // Identical points have no direction; the convention held here is an exact 0 for both values.
    const TailPa same = SkySeparationPa({ 42.0, -12.0 }, { 42.0, -12.0 });
    EXPECT_EQ(same.separation, 0.0);
    EXPECT_EQ(same.pa, 0.0);
    // Points a hair apart, where the cosine of the separation rounds to just
    // above 1: a separation of (nearly) 0, not NaN, and the PA still east.
    for (double de : { -61.13, -51.88, -43.37 }) {
        SCOPED_TRACE(de);
        // At declination -61.13 this step in RA is only about 5e-10 degrees on the sky, far below
        // what the arccosine can resolve, so the separation gets just an upper limit.
        const TailPa hair = SkySeparationPa({ 10.0, de }, { 10.0 + 1e-9, de });
        ASSERT_TRUE(std::isfinite(hair.separation));
        EXPECT_LT(hair.separation, 2e-6); // the arccosine resolves about 1e-6 degrees near 0
        EXPECT_NEAR(hair.pa, 90.0, 1e-3);
    }
}

TEST(SkyCoords, TailOnTheChartPointsNorthUpAndEastLeft)
{
    const FitsHeader h = ChartHeader(10.0, 0.0, 2.0);
    // 168 rows up at 2/2048 degrees each is about 0.164 degrees. The tangent-plane correction is
    // below 1e-6 at that distance, so the plain product is close enough for the tolerance.
    const auto north = CalcTailpa(h, 1024, 768, 1024, 600); // row 0 at the top
    const auto east = CalcTailpa(h, 1024, 768, 900, 768); // east to the left
    ASSERT_TRUE(north && east);
    EXPECT_NEAR(north->pa, 0.0, 1e-9);
    EXPECT_NEAR(east->pa, 90.0, 1e-9);
    EXPECT_NEAR(north->separation, 168.0 * 2.0 / 2048, 1e-5);
}

// The pixel size from the world coordinates: the CD matrix when there is
// one (a CDELT1 beside it is not the size), else CDELT1.
TEST(HeaderPixelScale, CdMatrixBeforeCdelt)
{
    const double s = 0.5 / 3600.0;
    // An empty scale means that no pixel size may be reported. A CDELT1 of zero counts as such,
    // and a negative CDELT1 has to come back as a positive size.
    struct Row {
        const char* name;
        QStringList cards;
        std::optional<double> scale;
    };
    // In the rotated row CD1_1 alone is s * cos(0.3), about 0.955 s; the full size s only appears
    // when it is combined with the sine term of the matrix.
    const Row rows[] = {
        { "cd_matrix_beside_cdelt_1",
            { FitsHeader::numberCard("CDELT1", 1.0), FitsHeader::numberCard("CD1_1", -s),
                FitsHeader::numberCard("CD2_2", s) },
            s },
        { "rotated_cd_matrix",
            { FitsHeader::numberCard("CD1_1", s * std::cos(0.3)),
                FitsHeader::numberCard("CD1_2", -s * std::sin(0.3)),
                FitsHeader::numberCard("CD2_1", s * std::sin(0.3)),
                FitsHeader::numberCard("CD2_2", s * std::cos(0.3)) },
            s },
        { "cdelt_with_pc_matrix",
            { FitsHeader::numberCard("CDELT1", -s), FitsHeader::numberCard("PC1_1", 1.0) }, s },
        { "cdelt_only", { FitsHeader::numberCard("CDELT1", -2 * s) }, 2 * s },
        { "neither", { FitsHeader::numberCard("CRPIX1", 10.0) }, std::nullopt },
        { "cdelt_zero", { FitsHeader::numberCard("CDELT1", 0.0) }, std::nullopt },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto got = HeaderPixelScale(FitsHeader(row.cards));
        // Compares presence first, so the values below are dereferenced only when both exist.
        ASSERT_EQ(got.has_value(), row.scale.has_value());
        if (got) {
            EXPECT_NEAR(*got, *row.scale, 1e-15);
        }
    }
    // The SIP sample writes CDELT1 = 1.0 beside a 0.558" CD matrix.
    const FitsImageFile sip = ReadFitsImage(testData("ccd/ccdproc_sip-wcs.fit"));
    // Makes sure the sample still has the misleading CDELT1, without which the next check would
    // not show that the CD matrix wins. The factor 3600 there turns degrees into arcseconds.
    ASSERT_EQ(sip.header.number("CDELT1").value_or(0), 1.0);
    EXPECT_NEAR(*HeaderPixelScale(sip.header) * 3600.0, 0.5579, 5e-5);
}
