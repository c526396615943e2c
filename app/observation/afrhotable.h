// The Afρ table of a CCD measurement as the observation output shows it: one
// row per aperture below the Afρ limit, nine comma-separated pieces, under a
// header whose bars stand above the row commas. Formatting only; the values
// are computed by the comet photometry.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One aperture of the growth curve.
struct AfrhoRow {
    QString comet {}; // the comet as named in the record ("C/2020 F3", "2P")
    double jd = 0.0; // Julian Date of the observation (written to 5 decimals)
    double r = 0.0; // distance from the Sun, AU (3 decimals)
    double delta = 0.0; // distance from the Earth, AU (3 decimals)
    double phase = 0.0; // phase angle, degrees (2 decimals)
    QString band {}; // filter band: C, B, V, R, I, g', r', i'
    double radiusKm = 0.0; // aperture radius at the comet, km (truncated)
    double afrho = 0.0; // Afρ, cm (1 decimal)
    double error = 0.0; // its error, cm (1 decimal)
};

// The nine pieces of a row in the program's plain number form, rounded
// halves away from zero as noted above; the radius is truncated toward zero
// to a whole number.
QStringList AfrhoPieces(const AfrhoRow& row);

// The row as one text: the nine pieces joined with ", ".
QString AfrhoRowText(const AfrhoRow& row);

// "|OBJECT       |    JULIAN DATE| R (AU)| D (AU)|PH. ANG|BAND| RADIUS KM|    AFRHO|  ERROR|"
QString AfrhoHeader();

// A row under the header: the pieces (the second to ninth with their leading
// blank) right-aligned in widths 14, 15, 7, 7, 7, 4, 10, 9 and 7 and joined
// with ","; a wider piece is not cut.
QString AfrhoTableLine(const AfrhoRow& row);

// The text that follows the observation text: "\n\nAfrho output:\n", the
// header and one line per row, lines joined with "\n". Empty when there are
// no rows (band C).
QString AfrhoTable(const QList<AfrhoRow>& rows);
