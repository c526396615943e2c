// Writing small FITS files for the tests with CFITSIO.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Writes a primary image of the given axes (NAXIS1 first) and CFITSIO image
// type (BYTE_IMG, SHORT_IMG, USHORT_IMG, LONG_IMG, LONGLONG_IMG, FLOAT_IMG,
// DOUBLE_IMG, ...) with `values` (physical values, NAXIS1 fastest), and the
// extra header cards given as 80-column texts. With a scale other than
// (1, 0), BSCALE and BZERO are written and the values stored scaled.
// Returns false on failure.
bool WriteFitsImage(const QString& path, int bitpix, const std::vector<long>& axes,
    const std::vector<double>& values, const QStringList& cards = {}, double bscale = 1.0,
    double bzero = 0.0);

// Header cards of a simple north-up TAN world coordinate system centred on
// RA 150, Dec 30 at the image centre, 1" a pixel.
QStringList TanCards(int cols, int rows);

// A primary HDU without data (NAXIS = 0) followed by an image extension.
bool WriteFitsWithoutPrimaryImage(const QString& path);
