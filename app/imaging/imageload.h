// Opening a FITS image for the CCD window: the file dialog at the folder of
// the last image (kept in ./config-files/envdir.dat), the primary HDU read,
// and the green plane taken from a colour cube.
#pragma once

#include "imaging/fitscards.h"
#include "imaging/imagearray.h"

#include <QString>

inline const char* kEnvDirPath = "./config-files/envdir.dat";

struct LoadedImage {
    QString fileName; // empty when nothing new was loaded
    ImageArray image;
    int naxis = 0;
    FitsHeader header;
};

// The folder the file dialog opens at: the text of envdir.dat, or "./" when
// it cannot be read or is empty.
QString LastImageFolder();

// Asks for a FITS file ("Open file", "Image files (*.fits *.fit)") through
// the dialog seam. A chosen file's folder is written to envdir.dat
// (atomically) before it is read. Two axes: the data is the image. Three
// axes: plane 1 of the slowest axis, with the information message "Green
// chanel extracted". A plate solution beside the frame (<frame>.wcs, see
// wcssidecar.h) replaces the header's world coordinates; an unusable one is
// named in a warning and left alone. A header without celestial world coordinates loads with
// the warning "No world coordinates". When the user cancels, or the file
// cannot be used (not FITS, truncated, no image data, another number of
// axes: a critical message says why), the arguments come back unchanged with
// an empty file name.
LoadedImage ImageLoad(ImageArray image, int naxis, FitsHeader header);

// The same for a known path, without the dialog and envdir.dat.
LoadedImage ImageLoadFile(const QString& path, ImageArray image, int naxis, FitsHeader header);
