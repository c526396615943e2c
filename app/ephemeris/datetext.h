// Date, time and angle texts and their conversions to Julian Dates and to
// calendar date-times.
//
// A calendar date-time is a QDateTime in UTC: it refuses impossible dates and
// times (QDateTime::isValid() is false), which is what the fall-backs of
// timecvt and timecvt2 react to. Texts that cannot be read raise InputError.
#pragma once

#include "ephemeris/inputerror.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

// Decimal degrees of an angle text: "1d30m15s", "1d30m", "2d" or a decimal
// number ("0.75"). Minutes and seconds are added to the degrees, so a
// negative angle is accepted only as "-2d" or a decimal number.
// Throws InputError for any other text ("30m", "1d30s", "-1d30m").
double degconvert(const QString& text);

// Date-time of a date text with an optional decimal day ("2012/04/03.25",
// "2012/ 4/ 3.25", "2012/4/3"). The day fraction is taken to the nearest
// second, then hours and minutes are kept (seconds dropped). A day one past
// the month's end gives the month's last day at 23:59:59.
// Throws InputError for fields that are not numbers or impossible dates.
QDateTime timecvt(const QString& text);

// Date-time of "year/month/day hour:minute" ("2012/4/3 21:30"). An hour of 24
// gives 23:59:59 of the day; any other impossible time gives 23:59:59 of the
// day before. Throws InputError when that is impossible too.
QDateTime timecvt2(const QString& text);

// Padded date text with decimal day, "{:4d}/{:2d}/{:5.2f}": "2012/ 4/ 3.25".
// The day is rounded to three decimals, then written with two; a day that
// this rounds past the month's end is carried into the next month (and
// year): 2012-12-31 23:58 gives "2013/ 1/ 1.00".
QString cvt2time(const QDateTime& datetime);

// Today's local date without leading zeros: "2012/4/3".
QString DateNow();

// Julian Date at the start of the (fractional) day of a date text with three
// real fields ("2000/01/01.5" -> 2451545.0). A text without exactly three
// fields writes "Error in input value: <text>" to the standard output; it and
// non-numeric fields throw InputError.
double eDatetoJday(const QString& text);

// A date's year, month and day text: the day written with `decimals`
// decimals (rounded once, as printf's "%.Nf" rounds it) and right-aligned
// in `width` characters filled with `fill`. When the rounding reaches a day
// the month lacks, it is carried into the month and the year: 31.997 March
// with 2 decimals is April "01.00". A day beyond the month's end as given is
// written as it is.
struct WrittenDay {
    int year;
    int month;
    QString day;
};
WrittenDay RoundDayCarried(int year, int month, double day, int decimals, int width, QChar fill);

// Date text with decimal day of a Julian Date: "2000/01/01.50". The day is
// rounded once to two decimals and the rounding carried into the month and
// the year (March 31.997 gives "2020/04/01.00", not "2020/03/32.00").
// Throws InputError for a JD that is not finite.
QString JdaytoeDate(double jd);

// Date-time of a Julian Date, hours, minutes and seconds truncated.
// Throws InputError for a JD that is not finite.
QDateTime JdaytoDtime(double jd);

// Seconds since 1970 UTC of JdaytoDtime(jd), without building the date-time;
// nothing where JdaytoDtime would throw.
std::optional<qint64> JdaytoSecs(double jd);

// Date-time of a year, month and fractional day, as JdaytoDtime builds it.
// Throws InputError when the date is impossible (2012/2/30.5).
QDateTime DatetoDatetime(int year, int month, double day);

// The date and time texts taken by the ephemeris routines: the first three
// fields of the date split at "/" and the first two of the time split at ":",
// each read as a real number; hour = hours + minutes / 60.
struct DateHour {
    double year;
    double month;
    double day;
    double hour;
};
// Throws InputError for a date without three fields, a time without ":" or a
// field that is not a number.
DateHour readDateHour(const QString& date, const QString& time);

// A text field read as a real number or as an integer, surrounding blanks
// allowed. Throws InputError naming the field.
double readReal(QStringView field);
int readInt(QStringView field);
