/*
 * Reads FITS images through ReadFitsImage and checks the status, pixels and header that come back.
 * Small images are written with WriteFitsImage and read again by relative name, so a TempWorkDir
 * has to exist before the first file is written; other tests use a real 16-bit frame from the test
 * data. A file that cannot be used is told by its status and an empty image, not by an exception.
 */
#include "imaging/fitsread.h"
#include "imaging/imageload.h"
#include "support/fitswriter.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtEndian>
#include <cmath>
#include <fitsio.h>
#include <gtest/gtest.h>

namespace {

// One pixel type with six physical values, row by row. The file holds (value - bzero) / bscale:
// with 0.5 and 100 the value 2000.5 is stored as the integer 3801.
struct BitpixCase {
    const char* name;
    int bitpix;
    std::vector<double> values;
    double bscale = 1.0;
    double bzero = 0.0;
};

class FitsBitpix : public ::testing::TestWithParam<BitpixCase> { };

} // namespace

TEST_P(FitsBitpix, PhysicalValuesComeBackAsFloatRowsAndColumns)
{
    const BitpixCase& c = GetParam();
    TempWorkDir work;
    // 3 columns (NAXIS1) x 2 rows (NAXIS2), NAXIS1 running fastest.
    ASSERT_TRUE(WriteFitsImage("img.fits", c.bitpix, { 3, 2 }, c.values, {}, c.bscale, c.bzero));
    const FitsImageFile f = ReadFitsImage("img.fits");
    ASSERT_EQ(f.status, FitsImageFile::Status::Image) << f.error.toStdString();
    ASSERT_EQ(f.image.rows, 2);
    ASSERT_EQ(f.image.cols, 3);
    EXPECT_EQ(f.naxis, 2);
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 3; ++col)
            EXPECT_NEAR(f.image(r, col), c.values[std::size_t(r * 3 + col)], 1e-3)
                << "row " << r << " column " << col;
}

// Integers up to 2^24 = 16777216 are exact in a float, so 4000000 survives even from 64-bit data.
// CFITSIO stores USHORT_IMG as signed 16-bit data with BZERO 32768: 0 becomes -32768 and 65535
// becomes 32767. The names returned by the lambda may hold only letters, digits and underscores
// and must differ from each other.
INSTANTIATE_TEST_SUITE_P(AllTypes, FitsBitpix,
    ::testing::Values(BitpixCase { "bitpix8", BYTE_IMG, { 0, 1, 2, 100, 200, 255 } },
        BitpixCase { "bitpix16", SHORT_IMG, { -32768, -1, 0, 1, 1234, 32767 } },
        BitpixCase { "bitpix16_unsigned", USHORT_IMG, { 0, 1, 32767, 32768, 50000, 65535 } },
        BitpixCase {
            "bitpix16_scaled", SHORT_IMG, { 100, 100.5, 101, 200, 2000.5, -50 }, 0.5, 100.0 },
        BitpixCase { "bitpix32", LONG_IMG, { -2000000, -1, 0, 7, 65536, 2000000 } },
        BitpixCase { "bitpix64", LONGLONG_IMG, { -4000000, -1, 0, 7, 65536, 4000000 } },
        BitpixCase { "bitpix_float", FLOAT_IMG, { -1.5, 0.25, 3.75, 1e5, 2.5e-3, 42 } },
        BitpixCase { "bitpix_double", DOUBLE_IMG, { -1.5, 0.25, 3.75, 1e5, 2.5e-3, 42 } }),
    [](const auto& info) { return std::string(info.param.name); });

// Undefined pixels come back as NaN: the BLANK value of an integer image
// (raw, before scaling) and NaN of a floating-point image.
TEST(FitsRead, UndefinedPixelsBecomeNan)
{
    TempWorkDir work;
    // Only the pixel equal to BLANK is undefined; 32767 at the other end of the 16-bit range stays
    // an ordinary value.
    ASSERT_TRUE(WriteFitsImage("blank.fits", SHORT_IMG, { 3, 1 }, { -32768, 5, 32767 },
        { "BLANK   =               -32768" }));
    ASSERT_TRUE(WriteFitsImage("float.fits", FLOAT_IMG, { 3, 1 }, { 1.5, NAN, -2.0 }));
    const FitsImageFile b = ReadFitsImage("blank.fits");
    ASSERT_EQ(b.status, FitsImageFile::Status::Image) << b.error.toStdString();
    EXPECT_TRUE(std::isnan(b.image(0, 0)));
    EXPECT_FLOAT_EQ(b.image(0, 1), 5.0f);
    EXPECT_FLOAT_EQ(b.image(0, 2), 32767.0f);
    const FitsImageFile f = ReadFitsImage("float.fits");
    ASSERT_EQ(f.status, FitsImageFile::Status::Image) << f.error.toStdString();
    EXPECT_FLOAT_EQ(f.image(0, 0), 1.5f);
    EXPECT_TRUE(std::isnan(f.image(0, 1)));
    EXPECT_FLOAT_EQ(f.image(0, 2), -2.0f);
}

TEST(FitsRead, CubeGivesPlaneOneOfTheSlowestAxis)
{
    TempWorkDir work;
    // 3 planes x 400 rows x 600 columns; value = plane * 1e6 + row * 1000 + column.
    std::vector<double> v(std::size_t(3) * 400 * 600);
    // The digits of a value tell where it came from: plane 1, row 123, column 45 gives 1123045, at
    // index (400 + 123) * 600 + 45 = 313845. The largest value, 2399599, is still exact in float.
    for (int p = 0; p < 3; ++p)
        for (int r = 0; r < 400; ++r)
            for (int c = 0; c < 600; ++c)
                v[(std::size_t(p) * 400 + r) * 600 + c] = p * 1e6 + r * 1000 + c;
    ASSERT_TRUE(WriteFitsImage("rgb.fits", LONG_IMG, { 600, 400, 3 }, v));
    const FitsImageFile f = ReadFitsImage("rgb.fits");
    // Planes count from 0, so plane 1 is the second of three. The status tells the caller that a
    // plane was picked, while naxis keeps the 3 of the file.
    ASSERT_EQ(f.status, FitsImageFile::Status::GreenPlane);
    EXPECT_EQ(f.naxis, 3);
    ASSERT_EQ(f.image.rows, 400);
    ASSERT_EQ(f.image.cols, 600);
    EXPECT_FLOAT_EQ(f.image(0, 0), 1e6f);
    EXPECT_FLOAT_EQ(f.image(399, 599), float(1e6 + 399 * 1000 + 599));
    EXPECT_FLOAT_EQ(f.image(123, 45), float(1e6 + 123 * 1000 + 45));
}

TEST(FitsRead, SinglePlaneCubeIsAnOrdinaryImage)
{
    TempWorkDir work;
    // A third axis of length 1 leaves nothing to pick, so the status is Image and not GreenPlane.
    ASSERT_TRUE(WriteFitsImage("one.fits", SHORT_IMG, { 2, 2, 1 }, { 1, 2, 3, 4 }));
    const FitsImageFile f = ReadFitsImage("one.fits");
    ASSERT_EQ(f.status, FitsImageFile::Status::Image);
    EXPECT_EQ(f.image.rows, 2);
    EXPECT_FLOAT_EQ(f.image(1, 1), 4.0f);
}

TEST(FitsRead, HeaderIsTheOrderedCardListWithoutEnd)
{
    const FitsImageFile f = ReadFitsImage(testData("ccd/LT_RATCam_20120312_39_R100.fits"));
    ASSERT_EQ(f.status, FitsImageFile::Status::Image) << f.error.toStdString();
    const QStringList& cards = f.header.cards();
    ASSERT_GT(cards.size(), 100);
    EXPECT_TRUE(cards.first().startsWith("SIMPLE  =                    T"));
    EXPECT_TRUE(cards[1].startsWith("BITPIX  =                   16"));
    // The two cards are neighbours in the file, which holds here only if the file order is kept.
    EXPECT_EQ(f.header.indexOf("CDELT2") + 1, f.header.indexOf("CROTA1"));
    for (const QString& card : cards)
        EXPECT_EQ(card.size(), 80);
    // Matches END alone on a line, with or without padding blanks; the same letters inside another
    // card do not count.
    EXPECT_FALSE(f.header.displayText().contains(
        QRegularExpression("^END\\s*$", QRegularExpression::MultilineOption)));
    EXPECT_EQ(f.header.value("DATE-OBS").value(), "2012-03-12T21:33:19.248");
    EXPECT_EQ(f.header.value("FILTER1").value(), "SDSS-R");
    EXPECT_DOUBLE_EQ(f.header.number("EXPTIME").value(), 100.0);
    EXPECT_DOUBLE_EQ(f.header.number("CRPIX1").value(), 512.0);
    // FILTER1 is present but FILTER is not: a keyword matches as a whole, not by its beginning.
    EXPECT_FALSE(f.header.value("FILTER").has_value());
}

// The real Liverpool Telescope frame is 16-bit data with a fractional BSCALE
// and BZERO: compare with the raw big-endian integers scaled here.
TEST(FitsRead, RealFrameValuesAreScaledRawIntegers)
{
    const QString path = testData("ccd/LT_RATCam_20120312_39_R100.fits");
    const FitsImageFile f = ReadFitsImage(path);
    ASSERT_EQ(f.status, FitsImageFile::Status::Image);
    ASSERT_EQ(f.image.rows, 1024);
    ASSERT_EQ(f.image.cols, 1024);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray all = file.readAll();
    // A FITS block has 2880 bytes, that is 36 cards of 80. The card list lacks END, hence the + 1,
    // and + 35 rounds up: 100 cards give 136 / 36 = 3 blocks, 8640 bytes.
    const qsizetype headerBytes = ((f.header.size() + 1 + 35) / 36) * 2880;
    const double bscale = 0.0644491182580788, bzero = 2161.20500335431;
    const int probes[][2] = { { 0, 0 }, { 0, 1023 }, { 511, 511 }, { 1023, 0 }, { 700, 33 } };
    for (const auto& p : probes) {
        // Pixels take 2 bytes and follow row by row: probe (700, 33) lies (700 * 1024 + 33) * 2 =
        // 1433666 bytes into the data.
        const qsizetype offset = headerBytes + (qsizetype(p[0]) * 1024 + p[1]) * 2;
        const qint16 raw = qFromBigEndian<qint16>(all.constData() + offset);
        EXPECT_NEAR(f.image(p[0], p[1]), raw * bscale + bzero, 1e-3)
            << "row " << p[0] << " column " << p[1];
    }
}

TEST(FitsRead, UnreadableFilesFailWithAReason)
{
    TempWorkDir work;
    work.write("text.fits", "This is not a FITS file at all, just some words.\n");
    QFile real(testData("ccd/LT_RATCam_20120312_39_R100.fits"));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    // Keeps 22280 bytes, far fewer than the 1024 * 1024 * 2 = 2097152 bytes of pixels that the
    // header announces.
    work.write("cut.fits", real.read(2880 * 6 + 5000));
    ASSERT_TRUE(WriteFitsWithoutPrimaryImage("empty.fits"));
    // Square brackets have a meaning in the extended file names of CFITSIO. A file of exactly this
    // name exists, but its single byte is no FITS header.
    work.write("brackets[1].fits", "x");
    struct {
        const char* name;
        const char* file;
    } cases[]
        = { { "not_fits", "text.fits" }, { "truncated", "cut.fits" }, { "no_image", "empty.fits" },
              { "missing", "none.fits" }, { "bracket_name_taken_literally", "brackets[1].fits" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FitsImageFile f = ReadFitsImage(c.file);
        EXPECT_EQ(f.status, FitsImageFile::Status::Failed);
        EXPECT_FALSE(f.error.isEmpty());
        EXPECT_TRUE(f.image.isEmpty());
    }
}

TEST(FitsRead, FourAxesAreReportedAsOtherAxes)
{
    TempWorkDir work;
    ASSERT_TRUE(WriteFitsImage("four.fits", SHORT_IMG, { 2, 2, 2, 2 }, std::vector<double>(16, 1)));
    const FitsImageFile f = ReadFitsImage("four.fits");
    // A readable file with too many axes gets a status apart from Failed; naxis still tells how
    // many there are, but no pixels are returned.
    EXPECT_EQ(f.status, FitsImageFile::Status::OtherAxes);
    EXPECT_EQ(f.naxis, 4);
    EXPECT_TRUE(f.image.isEmpty());
}
