/*
 * Creates small FITS files through CFITSIO. Each writer deletes any old file, then hands one
 * status through its calls; CFITSIO skips work once that status is non-zero, so the first error
 * lasts until the final check.
 */
#include "support/fitswriter.h"

#include <QFile>
#include <fitsio.h>

bool WriteFitsImage(const QString& path, int bitpix, const std::vector<long>& axes,
    const std::vector<double>& values, const QStringList& cards, double bscale, double bzero)
{
    // fits_create_diskfile refuses to overwrite an existing file.
    QFile::remove(path);
    fitsfile* f = nullptr;
    int status = 0;
    const QByteArray name = QFile::encodeName(path);
    if (fits_create_diskfile(&f, name.constData(), &status))
        return false;
    std::vector<long> ax = axes;
    fits_create_img(f, bitpix, int(ax.size()), ax.data(), &status);
    if (bscale != 1.0 || bzero != 0.0) {
        fits_write_key_dbl(f, "BSCALE", bscale, 15, nullptr, &status);
        fits_write_key_dbl(f, "BZERO", bzero, 15, nullptr, &status);
        // Makes the write below store (value - bzero) / bscale: with scale 2 and zero 100, the
        // value 110 is stored as 5.
        fits_set_bscale(f, bscale, bzero, &status);
    }
    for (const QString& card : cards) {
        QByteArray c = card.toLatin1();
        fits_write_record(f, c.constData(), &status);
    }
    if (!values.empty()) {
        std::vector<double> v = values;
        fits_write_img(f, TDOUBLE, 1, LONGLONG(v.size()), v.data(), &status);
    }
    fits_close_file(f, &status);
    return status == 0;
}

QStringList TanCards(int cols, int rows)
{
    // Key, "= " and a 20-wide number end at column 30, as the fixed FITS format wants.
    auto num = [](const char* key, double v) {
        return QString("%1= %2").arg(QString(key).leftJustified(8)).arg(v, 20, 'G', 15);
    };
    auto str = [](const char* key, const char* v) {
        return QString("%1= '%2'")
            .arg(QString(key).leftJustified(8))
            .arg(QString(v).leftJustified(8));
    };
    // CDELT is in degrees; the negative CDELT1 makes RA grow towards lower columns.
    return { str("CTYPE1", "RA---TAN"), str("CTYPE2", "DEC--TAN"), num("CRVAL1", 150.0),
        num("CRVAL2", 30.0), num("CRPIX1", cols / 2.0), num("CRPIX2", rows / 2.0),
        num("CDELT1", -1.0 / 3600), num("CDELT2", 1.0 / 3600) };
}

bool WriteFitsWithoutPrimaryImage(const QString& path)
{
    QFile::remove(path);
    fitsfile* f = nullptr;
    int status = 0;
    const QByteArray name = QFile::encodeName(path);
    if (fits_create_diskfile(&f, name.constData(), &status))
        return false;
    long none[1] = { 0 };
    fits_create_img(f, SHORT_IMG, 0, none, &status);
    long ax[2] = { 4, 3 };
    fits_create_img(f, SHORT_IMG, 2, ax, &status);
    // The 4 x 3 pixels go to the extension, the HDU created last.
    std::vector<double> v(12, 7.0);
    fits_write_img(f, TDOUBLE, 1, 12, v.data(), &status);
    fits_close_file(f, &status);
    return status == 0;
}
