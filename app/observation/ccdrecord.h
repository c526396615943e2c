// The ICQ record of a CCD reduction: the window's fields, the equipment and
// the reduced magnitude put into the record's fields.
#pragma once

#include "observation/pixelscales.h"
#include "records/icqcode.h"

#include <QList>
#include <QString>
#include <QStringList>

struct CcdRecordInput {
    QString comet, date, time;
    QStringList telescope; // name, type code, aperture (mm), focal length (mm)
    QStringList camera; // name, camera code, chip name, chip code, ...
    QString obscode;
    QString method; // ICQ method code of the band (magmethods.dat)
    QString magsrc; // its comparison-star source code
    int corr = 0; // index of the "Corrections" choice
    double mag = 0.0;
    double error = 0.0;
    PixelScales scales;
    QString coma, tail, pa, exptime, frames; // the fields (checked as numbers before)
    QString note;
};

// otype "ccd", sfw "OLV", focal ratio = focal length / aperture, xpix/ypix
// the record's rounded scales, the tail (degree forms) and its position
// angle (truncated) only with a tail text, exposure truncated to whole
// seconds, the extinction column blank.
icqcode CcdRecord(const CcdRecordInput& in);

// The record's notes: "Comet Alt.:" + the altitude (1 decimal) + "
// Calculated mags:" + the star values (1 decimal) joined by "," + "\n",
// with the comment (line breaks removed) in front when it is neither empty
// nor "Comment".
QString CcdNote(double cometAlt, const QList<double>& values, const QString& comment);
