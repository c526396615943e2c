// Reading the primary HDU of a FITS file with CFITSIO: the header as its
// ordered cards and the data as physical values (BSCALE/BZERO applied, every
// BITPIX including 16-bit unsigned through BZERO 32768).
#pragma once

#include "imaging/fitscards.h"
#include "imaging/imagearray.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct FitsImageFile {
    enum class Status {
        Image, // two axes: `image` is the data
        GreenPlane, // three axes: `image` is plane 1 of the slowest axis
        OtherAxes, // the data has another number of axes; `image` is empty
        Failed, // not readable as FITS, truncated, or no image data
    };
    Status status = Status::Failed;
    QString error; // reason, for Failed and OtherAxes
    ImageArray image;
    int naxis = 0; // NAXIS of the primary HDU
    QList<long long> axes; // NAXIS1, NAXIS2, ... of the primary HDU
    FitsHeader header; // the primary header's cards (without END)
};

// Reads the primary HDU of `path`. The name is taken literally (no CFITSIO
// extended-filename syntax), so brackets or a leading "!" in a file name
// cannot change what is opened. A three-axis cube with a single plane gives
// that plane as an ordinary image.
FitsImageFile ReadFitsImage(const QString& path);

// The same for the bytes of a whole FITS file held in memory (CFITSIO's
// read-only memory file): a FITS answer that never touches the disk.
FitsImageFile ReadFitsImageData(const QByteArray& data);
