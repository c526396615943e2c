/*
 * Formats Afrho rows as text. AfrhoPieces does the rounding for both the plain joined row and the
 * aligned table line, so the two forms show the same digits.
 */
#include "observation/afrhotable.h"

#include "common/numtext.h"

#include <array>
#include <cmath>

QStringList AfrhoPieces(const AfrhoRow& row)
{
    const double radius = std::trunc(row.radiusKm);
    // Casting NaN or infinity to an integer is undefined, so such a radius is printed as a double.
    // A finite 13054.9 becomes 13054.
    const QString radiusText
        = std::isfinite(radius) ? PlainNumber(static_cast<long long>(radius)) : PlainNumber(radius);
    return {
        row.comet,
        PlainNumber(RoundHalfAway(row.jd, 5)),
        PlainNumber(RoundHalfAway(row.r, 3)),
        PlainNumber(RoundHalfAway(row.delta, 3)),
        PlainNumber(RoundHalfAway(row.phase, 2)),
        row.band,
        radiusText,
        PlainNumber(RoundHalfAway(row.afrho, 1)),
        PlainNumber(RoundHalfAway(row.error, 1)),
    };
}

QString AfrhoRowText(const AfrhoRow& row)
{
    return AfrhoPieces(row).join(QStringLiteral(", "));
}

QString AfrhoHeader()
{
    return QStringLiteral("|OBJECT       |    JULIAN DATE| R (AU)| D (AU)|PH. ANG|BAND| RADIUS KM| "
                          "   AFRHO|  ERROR|");
}

QString AfrhoTableLine(const AfrhoRow& row)
{
    static constexpr std::array<int, 9> widths { 14, 15, 7, 7, 7, 4, 10, 9, 7 };
    const QStringList pieces = AfrhoPieces(row);
    QStringList cells;
    for (int i = 0; i < pieces.size(); ++i) {
        // The blank counts towards the width, so a piece of seven characters already overfills a
        // column of 7 and shifts the rest of the line.
        const QString piece = i == 0 ? pieces[i] : QStringLiteral(" ") + pieces[i];
        // The widths are indexed by piece, so both lists must keep the same length and order.
        cells << piece.rightJustified(widths[static_cast<size_t>(i)], u' ', false);
    }
    return cells.join(u',');
}

QString AfrhoTable(const QList<AfrhoRow>& rows)
{
    if (rows.isEmpty())
        return {};
    QStringList lines { AfrhoHeader() };
    for (const AfrhoRow& row : rows)
        lines << AfrhoTableLine(row);
    return QStringLiteral("\n\nAfrho output:\n") + lines.join(u'\n');
}
