#include "imaging/fitsread.h"

#include <QFile>
#include <cstdlib>
#include <fitsio.h>
#include <limits>
#include <new>
#include <optional>

namespace {

QString fitsErrorText(int status)
{
    char text[FLEN_STATUS] = { 0 };
    fits_get_errstatus(status, text);
    return QString::fromLatin1(text);
}

class FitsHandle {
public:
    ~FitsHandle()
    {
        if (fptr) {
            int status = 0;
            fits_close_file(fptr, &status);
        }
    }
    fitsfile* fptr = nullptr;
};

FitsImageFile failed(FitsImageFile out, const QString& why)
{
    out.status = FitsImageFile::Status::Failed;
    out.error = why;
    out.image = {};
    return out;
}

// The primary HDU of an opened file. `available` is the size of a memory
// file: CFITSIO's memory driver does not notice data that end before the
// image does, so the size is checked before the pixels are read.
FitsImageFile readPrimary(FitsHandle& file, std::optional<double> available = std::nullopt);

} // namespace

FitsImageFile ReadFitsImage(const QString& path)
{
    FitsHandle file;
    int status = 0;
    const QByteArray name = QFile::encodeName(path);
    if (ffdkopn(&file.fptr, name.constData(), READONLY, &status)) {
        file.fptr = nullptr;
        return failed(FitsImageFile {},
            QStringLiteral("not a readable FITS file (%1)").arg(fitsErrorText(status)));
    }
    return readPrimary(file);
}

FitsImageFile ReadFitsImageData(const QByteArray& data)
{
    // CFITSIO reads whole 2880-byte records, past the end of a buffer whose
    // last record is short: a copy padded with zeros to whole records keeps
    // every read inside it (the data themselves are checked against the
    // size given).
    constexpr qsizetype kRecord = 2880;
    QByteArray padded = data;
    padded.append((kRecord - data.size() % kRecord) % kRecord, '\0');
    void* buffer = padded.data();
    size_t size = size_t(padded.size());
    FitsHandle file;
    int status = 0;
    if (fits_open_memfile(&file.fptr, "memory", READONLY, &buffer, &size, 0, nullptr, &status)) {
        file.fptr = nullptr;
        return failed(FitsImageFile {},
            QStringLiteral("not a readable FITS file (%1)").arg(fitsErrorText(status)));
    }
    return readPrimary(file, double(data.size()));
}

namespace {

FitsImageFile readPrimary(FitsHandle& file, std::optional<double> available)
{
    FitsImageFile out;
    int status = 0;
    int nkeys = 0;
    if (fits_get_hdrspace(file.fptr, &nkeys, nullptr, &status))
        return failed(
            out, QStringLiteral("the header cannot be read (%1)").arg(fitsErrorText(status)));
    QStringList cards;
    cards.reserve(nkeys);
    for (int i = 1; i <= nkeys; ++i) {
        char card[FLEN_CARD] = { 0 };
        if (fits_read_record(file.fptr, i, card, &status))
            return failed(
                out, QStringLiteral("the header cannot be read (%1)").arg(fitsErrorText(status)));
        cards.append(QString::fromLatin1(card));
    }
    out.header = FitsHeader(cards);

    int naxis = 0;
    if (fits_get_img_dim(file.fptr, &naxis, &status))
        return failed(
            out, QStringLiteral("the primary HDU is not an image (%1)").arg(fitsErrorText(status)));
    out.naxis = naxis;
    if (naxis <= 0)
        return failed(out, QStringLiteral("the primary HDU holds no image data (NAXIS = 0)"));
    std::vector<LONGLONG> dims(std::size_t(naxis), 0);
    if (fits_get_img_sizell(file.fptr, naxis, dims.data(), &status))
        return failed(
            out, QStringLiteral("the image size cannot be read (%1)").arg(fitsErrorText(status)));
    for (LONGLONG d : dims)
        out.axes.append(d);
    for (LONGLONG d : dims)
        if (d <= 0)
            return failed(
                out, QStringLiteral("the primary HDU holds no image data (an axis of length 0)"));

    if (naxis != 2 && naxis != 3) {
        out.status = FitsImageFile::Status::OtherAxes;
        out.error = QStringLiteral("the image has %1 axes").arg(naxis);
        return out;
    }
    if (dims[0] > 1000000 || dims[1] > 1000000)
        return failed(out, QStringLiteral("the image is too large"));

    ImageArray img;
    img.cols = int(dims[0]);
    img.rows = int(dims[1]);
    // A cube's plane 1 (the green plane of red, green, blue); a cube of one
    // plane is an ordinary image.
    LONGLONG plane = 0;
    out.status = FitsImageFile::Status::Image;
    if (naxis == 3 && dims[2] > 1) {
        plane = 1;
        out.status = FitsImageFile::Status::GreenPlane;
    }
    // Undefined pixels become NaN, which the statistics leave out: NaN of a
    // floating-point image passes through unchanged, an integer image's BLANK
    // value is replaced (checking costs time, so only when there is one).
    int bitpix = 0;
    fits_get_img_type(file.fptr, &bitpix, &status);
    const bool blanks = status == 0 && bitpix > 0 && out.header.contains(QStringLiteral("BLANK"));
    status = 0;
    if (available) {
        // The data read end with the plane read (in double: no overflow).
        LONGLONG dataStart = 0;
        const double bytes = double(std::abs(bitpix) / 8) * double(img.cols) * double(img.rows)
            * double(plane + 1);
        if (fits_get_hduaddrll(file.fptr, nullptr, &dataStart, nullptr, &status) || bitpix == 0
            || double(dataStart) + bytes > *available)
            return failed(out,
                QStringLiteral("the image data cannot be read, the file may be truncated (%1)")
                    .arg(fitsErrorText(status ? status : END_OF_FILE)));
    }
    try {
        img.pixels.resize(img.size());
    } catch (const std::bad_alloc&) {
        return failed(out, QStringLiteral("not enough memory for the image"));
    }
    std::vector<LONGLONG> first(std::size_t(naxis), 1);
    if (naxis == 3)
        first[2] = plane + 1;
    int anynul = 0;
    float nulval = blanks ? std::numeric_limits<float>::quiet_NaN() : 0.0f;
    if (fits_read_pixll(file.fptr, TFLOAT, first.data(), LONGLONG(img.size()), &nulval,
            img.pixels.data(), &anynul, &status))
        return failed(out,
            QStringLiteral("the image data cannot be read, the file may be truncated (%1)")
                .arg(fitsErrorText(status)));
    out.image = std::move(img);
    return out;
}

} // namespace
