// The checks of an observation before and after its reduction. They show
// nothing: they return a verdict whose texts the calling window puts into
// its message box.
#pragma once

#include "common/checkverdict.h"
#include "records/refstar.h"

#include <QList>
#include <QString>

// Input check of a visual reduction, every finding critical: fewer than two
// records flagged "o" ("Reference stars error"), an empty coma text ("Coma
// error"), a tail given without position angle ("Tail p.a. error").
CheckVerdict showdialogCal(
    const RefStars& refstars, const QString& coma, const QString& tail, const QString& pa);

// Plausibility check of a reduced observation (visual and CCD). Altitudes in
// degrees, Moon illuminated fraction 0..1, `stdErr` in magnitudes, the
// extinction choice text and the degrees of a visual estimate (empty for
// CCD). First the star-side rule (all degrees below 0, or all above 0), then
// at most one of the critical rules (comet below the horizon, extinction
// missing below 10 deg, daylight, civil twilight, negative slope), and only
// without a critical finding at most one warning (twilight, moonlight,
// precision).
CheckVerdict showdialogOut(double cometalt, double cometmag, double moonalt, double moonp,
    double sunalt, double slope, double stdErr, const QString& extinction,
    const QList<double>& xlist);

// The date/time check of the observation windows: the comet name is not
// empty; the date is three "/" parts of digits, a 4- or 2-digit year and a
// 2-digit month and day; the time is two ":" parts of 2 digits; and they name
// a real date and time (no 2024/02/30, no 24:00 or 21:60).
bool DateTimeCheck(const QString& comet, const QString& date, const QString& time);

// The date and time forms every window accepts, written as the record
// needs them: a 4-digit year with a month and day of one or two digits
// ("2020/7/20" -> "2020/07/20", blanks around removed) and an hour of one or
// two digits ("9:07" -> "09:07"). Any other text is returned as it is, for
// DateTimeCheck to refuse.
QString PaddedDateText(const QString& date);
QString PaddedTimeText(const QString& time);

// The coma, tail and position-angle field texts of an observation: the coma
// a number of 0 or more, the tail (when not empty) a degree text of 0 or more
// (degconvert forms), the position angle (when the tail is not empty) a
// number from 0 up to 360, which is truncated to 0..359. Returns the text for
// an "Input error" box naming the first field that fails, or an empty text.
QString ObsFieldError(const QString& coma, const QString& tail, const QString& pa);

// A chart position angle in degrees as the position-angle field shows it:
// rounded to a whole number, then taken modulo 360 (359.6 gives 0).
int RoundedPa(double pa);
