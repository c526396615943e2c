// One line of the comet element catalogue (the one-line comet orbit layout of
// the Minor Planet Center, shared by Elements.txt, CustomElements.dat and
// CometData.dat) and the reading rules every reader follows:
//   characters 14-80  eight numbers: perihelion year, month, day, q, e,
//                     argument of perihelion, node, inclination;
//   characters 81-89  the epoch as eight digits YYYYMMDD, or blank;
//   characters 90-101 two numbers: H0 and the slope n;
//   characters 102-158 the name field, stripped of blanks.
#pragma once

#include <QString>
#include <optional>
#include <tuple>

struct ElementFields {
    int year = 0;
    int month = 0;
    double day = 0.0;
    double q = 0.0;
    double e = 0.0;
    double peri = 0.0;
    double node = 0.0;
    double incl = 0.0;
    QString epoch; // eight digits, or empty
    double h0 = 0.0;
    double n = 0.0;
    QString name;
    QString key; // the perihelion key, as PerihelionKey gives it
};

// The fields of a catalogue line, or nullopt when it breaks the reading rules.
std::optional<ElementFields> ParseElementLine(const QString& line);

// Year, month and day of a perihelion key, each part read as a number (a
// part that is no number counts 0), for ordering the returns.
using PerihelionOrder = std::tuple<double, double, double>;
PerihelionOrder PerihelionKeyOrder(const QString& key);

// A catalogue line with what the reading rules make of it, read once for
// every comet lookup that takes it.
struct CatalogueLine {
    QString line; // line end removed
    std::optional<ElementFields> fields; // ParseElementLine(line)
    QString text; // ElementText(line) when the line is read; empty otherwise
    PerihelionOrder order; // PerihelionKeyOrder(fields->key) when the line is read
};
CatalogueLine ReadCatalogueLine(const QString& line);

// A number word as QString::toDouble reads it (the same value, the same
// refusals); plain ASCII numbers are read by std::from_chars, which rounds
// exactly as Qt does and is far quicker.
bool ReadCatalogueNumber(QStringView text, double& value);

// The line without its line end ("\n" or "\r\n").
QString WithoutLineEnd(const QString& line);

// The name field (characters 102-158) stripped of blanks.
QString NameField(const QString& line);

// The perihelion key of a line: year, month and day of its perihelion as
// written, joined with "/" ("2017 04 12.9563" gives "2017/04/12.9563").
QString PerihelionKey(const QString& line);

// The element text of a line: its first 159 characters, line end removed.
QString ElementText(const QString& line);

// printf-style text of the catalogue columns. The C library writes the exact
// binary value rounded to the given decimals (12.25 with one decimal gives
// 12.2), the rounding the catalogue files have always had.
QString CatalogueFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
