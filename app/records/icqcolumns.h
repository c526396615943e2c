// Column encoders of the ICQ record line: the designation field, the date
// rounded to hundredths of a day, the exposure letters and right-justified
// numbers that must fit their columns. Each encoder either returns the exact
// text for its columns or reports why the value cannot be written there.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace icqcolumns {

// Reads a plain decimal number ("9.3", " -1.5 ", ".5", "12"): optional sign,
// digits with at most one decimal point, blanks around allowed. Anything else
// (exponents, "inf", letters, an empty text) gives nothing.
std::optional<double> readNumber(QStringView text);

// Designation field of columns 1-11 for a designation in the short form:
//   numbered periodic "103P" -> number right-justified in columns 1-3;
//   numbered interstellar "2I" -> number in 1-3, "I" in column 4;
//   provisional "C/2020 F3" -> orbit letter in column 3 ("C" as a blank),
//   year in 4-7, identifier from column 8 (five characters "UN271" packed to
//   four, "UNR1").
// A numbered comet's fragment suffix ("73P-B", "73P-AB": one or two capital
// letters) is written in lower case ending in column 11 ("b" in column 11,
// "ab" in columns 10-11), the number staying in columns 1-3. A provisional
// designation keeps its fragment inside the identifier ("D/1993 F2-A" ->
// "F2-A" in columns 8-11), so identifier and suffix must fit four columns.
// Sets `error` and returns nothing for numbers above 999, identifiers of
// other lengths and any other text.
std::optional<QString> designationField(const QString& comet, QString* error);

// A date text ("2020/07/05", or with a decimal day "2024/01/05.12345") plus
// a clock time "HH:MM", rounded to hundredths of a day; a fraction that rounds
// to a whole day carries into the next day, month and year.
struct RoundedDate {
    int year = 0;
    int month = 0;
    int day = 0;
    int hundredths = 0; // 0..99
};
std::optional<RoundedDate> roundDate(const QString& date, const QString& time, QString* error);
// "05.50": the day zero-padded to two digits, a point and the hundredths.
QString dayText(const RoundedDate& date);

// Columns 44-47 (and 83-86) of a CCD record: "a" and the seconds below
// 1000 s ("a120", "a 30"); from 1000 s a capital letter for the whole
// thousands and the last three digits ("A200", "B500"). Nothing for negative
// times or 27000 s and more.
std::optional<QString> exposureCode(int seconds);

// `value` rounded half away from zero to `decimals` and right-justified in
// `width` columns; nothing when the rounded value needs more columns or is
// not finite. Negative zero is written without its sign.
std::optional<QString> fixedField(double value, int decimals, int width);

// `value` right-justified in `width` columns; nothing when it is wider.
std::optional<QString> intField(long long value, int width);

// True when every character of `text` is printable ASCII (blank to "~").
bool isPlainAscii(const QString& text);

// Value of columns 44-47: lower-case "a" removed, then a number, or a
// capital letter for the thousands and a number ("A200" 1200); 0 otherwise.
double zoomValue(QStringView text);

// Value of a coma text with "&", "<", ">", "!" and blanks removed: 0 when
// nothing is left; nothing when anything but digits and one point is left.
std::optional<double> comaValue(QStringView text);

} // namespace icqcolumns
