// The checks of a CCD reduction before it runs, and the texts it puts into
// the record's notes.
#pragma once

#include "common/checkverdict.h"

#include <QList>
#include <QString>

// Input check, every finding critical, in this order: no comet record
// ("Comet data missing"), fewer than 3 star records ("Star data missing"),
// a tail without position angle ("Tail p.a. error"), no coma diameter
// ("Aperture error"), no exposure time ("Exposure time error"), no frame
// count ("Exposure number error").
CheckVerdict showdialogCCD(int cometRecords, int starRecords, const QString& apert,
    const QString& tail, const QString& pa, const QString& exptime, const QString& expnr);

// The number fields of a CCD reduction that the record needs as numbers:
// the coma diameter above 0, the total exposure time above 0 and the number
// of frames a whole number of 1 or more. Returns the text naming the first
// field that fails, or an empty text. (Tail and position angle are checked
// with the visual fields.)
QString CcdNumberError(const QString& coma, const QString& exptime, const QString& frames);

// The "Nr. of frames" text the checks and the record use: an empty (or
// blank) field means one frame, "1"; any other text as typed.
QString FramesText(const QString& typed);
