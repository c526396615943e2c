// A FITS file read from memory gives what the same file gives from disk;
// bytes that are not a whole FITS file are refused with a reason.
#include "imaging/fitsread.h"
#include "support/workdir.h"

#include <QFile>
#include <gtest/gtest.h>

class FitsFromMemory : public testing::TestWithParam<const char*> { };

TEST_P(FitsFromMemory, ReadsAsFromTheFile)
{
    const QString path = testData(QString::fromLatin1(GetParam()));
    const FitsImageFile disk = ReadFitsImage(path);
    const FitsImageFile memory = ReadFitsImageData(FileBytes(path));
    ASSERT_EQ(disk.status, FitsImageFile::Status::Image) << qPrintable(disk.error);
    EXPECT_EQ(memory.status, disk.status);
    EXPECT_EQ(memory.header.cards(), disk.header.cards());
    EXPECT_EQ(memory.axes, disk.axes);
    EXPECT_EQ(memory.image.cols, disk.image.cols);
    EXPECT_EQ(memory.image.rows, disk.image.rows);
    EXPECT_TRUE(memory.image.pixels == disk.image.pixels);
}

INSTANTIATE_TEST_SUITE_P(RealFrames, FitsFromMemory,
    testing::Values("ccd/LT_RATCam_20120312_39_R100.fits", "ccd/ccdproc_sip-wcs.fit"));

TEST(FitsFromMemory, TruncatedDataIsRefused)
{
    const QByteArray whole = FileBytes(testData("ccd/ccdproc_sip-wcs.fit"));
    for (const qsizetype size :
        { qsizetype(0), qsizetype(100), qsizetype(2880), whole.size() / 2 }) {
        const FitsImageFile read = ReadFitsImageData(whole.left(size));
        EXPECT_EQ(read.status, FitsImageFile::Status::Failed) << size << " bytes";
        EXPECT_FALSE(read.error.isEmpty());
    }
}

TEST(FitsFromMemory, LastRecordCutAfterTheDataReads)
{
    // 4 header records and 100 x 50 16-bit pixels: the data end 1520 bytes
    // before the end of the last record.
    const QByteArray whole = FileBytes(testData("ccd/ccdproc_sip-wcs.fit"));
    const FitsImageFile full = ReadFitsImageData(whole);
    const FitsImageFile cut = ReadFitsImageData(whole.left(4 * 2880 + 100 * 50 * 2));
    ASSERT_EQ(cut.status, FitsImageFile::Status::Image) << qPrintable(cut.error);
    EXPECT_TRUE(cut.image.pixels == full.image.pixels);
    EXPECT_EQ(ReadFitsImageData(whole.left(4 * 2880 + 100 * 50 * 2 - 1)).status,
        FitsImageFile::Status::Failed);
}
