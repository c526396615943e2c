/*
 * Checks the text form of an Afrho result at three levels: the bare pieces joined by commas, the
 * same pieces padded to stand under the header, and the whole block with its heading. Every test
 * starts from the one row that NeowiseRow builds.
 */
#include "observation/afrhotable.h"

#include <gtest/gtest.h>

namespace {

AfrhoRow NeowiseRow()
{
    return AfrhoRow {
        .comet = "C/2020 F3",
        .jd = 2459045.6041666665,
        .r = 0.70124,
        .delta = 0.69349,
        .phase = 44.5671,
        .band = "R",
        .radiusKm = 10000.97,
        .afrho = 2750.04,
        .error = 12.35,
    };
}

// Positions of the "|" after the first in the header and of the "," in a line.
QList<int> Positions(const QString& text, QChar mark, int from)
{
    QList<int> found;
    for (int i = from; i < text.size(); ++i)
        if (text[i] == mark)
            found << i;
    return found;
}

} // namespace

TEST(AfrhoTable, RowPiecesRoundedAndTruncated)
{
    // The radius is cut, not rounded: 10000.97 becomes 10000, while the error 12.35 is rounded to
    // 12.4.
    EXPECT_EQ(AfrhoRowText(NeowiseRow()),
        "C/2020 F3, 2459045.60417, 0.701, 0.693, 44.57, R, 10000, 2750.0, 12.4");
}

TEST(AfrhoTable, LineRightAlignedUnderHeader)
{
    const QString line = AfrhoTableLine(NeowiseRow());
    EXPECT_EQ(line,
        "     C/2020 F3,  2459045.60417,  0.701,  0.693,  44.57,   R,     10000,   2750.0,   12.4");
    // Every bar of the header after the first stands above a comma of the
    // line (the last bar closes the header).
    QList<int> bars = Positions(AfrhoHeader(), u'|', 1);
    bars.removeLast();
    EXPECT_EQ(bars, Positions(line, u',', 0));
}

TEST(AfrhoTable, WidePieceIsNotCut)
{
    AfrhoRow row = NeowiseRow();
    row.comet = "C/2014 UN271 (Bernardinelli-Bernstein)";
    row.afrho = 123456789.0;
    const QString line = AfrhoTableLine(row);
    EXPECT_TRUE(line.startsWith("C/2014 UN271 (Bernardinelli-Bernstein),"));
    // The value has 11 characters where the column holds 8, so only the separating blank is left
    // before it.
    EXPECT_TRUE(line.contains(", 123456789.0,"));
}

TEST(AfrhoTable, WholeTextAndNoRows)
{
    const QString text = AfrhoTable({ NeowiseRow(), NeowiseRow() });
    const QStringList lines = text.split(u'\n');
    // Two leading line ends give the two empty entries; a line end after the last row would add a
    // seventh.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Afrho output:");
    EXPECT_EQ(lines[3], AfrhoHeader());
    EXPECT_EQ(lines[4], AfrhoTableLine(NeowiseRow()));
    EXPECT_EQ(lines[5], lines[4]);
    // Without rows the heading is left out too.
    EXPECT_EQ(AfrhoTable({}), "");
}
