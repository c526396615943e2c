/*
 * Checks three ways of working with comet designations: cutting one out of a name, finding one in
 * the raw bytes of an element line, and rebuilding one from an eleven-column record field. Small
 * tables fix the edge cases, and the real element list then goes through the same functions.
 * DestigFromName is the reference for the other two: its results are what the byte matcher must
 * agree with and what the record fields are built from and compared to.
 */
#include "catalogue/designation.h"
#include "catalogue/elementline.h"
#include "support/workdir.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Both tables use this type, but destig differs in role: it is the expected result for
// DestigFromName and the designation asked for in the matcher test.
struct NameCase {
    const char* label;
    QString name;
    QString destig;
};

TEST(DestigFromName, Table)
{
    // A slash at index 1 belongs to the designation, so C/2012 X1 keeps it and ends before the
    // bracketed name. A slash further on ends the designation: 103P/Hartley gives 103P. Without a
    // slash the whole name is returned.
    const NameCase cases[] = {
        { "provisional with name", "C/2012 X1 (LINEAR)", "C/2012 X1" },
        { "interstellar 1I", "1I/`Oumuamua", "1I" },
        { "interstellar 2I", "2I/Borisov", "2I" },
        { "fragment A of D/1993 F2", "D/1993 F2-A (Shoemaker-Levy 9)", "D/1993 F2-A" },
        { "numbered periodic", "103P/Hartley", "103P" },
        { "numbered fragment", "73P-BT/Schwassmann-Wachmann", "73P-BT" },
        { "no slash is its own designation", "Halley", "Halley" },
        { "no slash with blanks", "Comet Kohoutek", "Comet Kohoutek" },
        { "blanks around", "   P/2019 LD2 (ATLAS)    ", "P/2019 LD2" },
        { "runs of blanks collapse", "C/2012  X1   (LINEAR)", "C/2012 X1" },
        { "designation only", "C/2012 S1", "C/2012 S1" },
        { "type letter and slash alone", "C/2012", "C/2012" },
        { "begins with slash", "/2012 X1", "" },
        { "empty", "", "" },
        { "slash after position six", "ABCDEFGH/x", "ABCDEFGH" },
        { "numbered with slash at position four", "1234P/Name", "1234P" },
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(DestigFromName(c.name), c.destig);
    }
}

// The byte matcher used for scanning agrees with DestigFromName.
TEST(LineGivesDesignation, AgreesWithDestigFromName)
{
    // The name starts at index 102 of an element line, so this many blanks put it where the
    // matcher looks.
    const QString pad(102, u' ');
    const NameCase cases[] = {
        { "provisional", "C/2012 X1 (LINEAR)", "C/2012 X1" },
        { "prefix of a longer designation", "P/2019 A10 (PANSTARRS)", "P/2019 A1" },
        { "longer against shorter", "P/2019 A1 (PANSTARRS)", "P/2019 A10" },
        { "numbered", "103P/Hartley", "103P" },
        { "numbered prefix", "1103P/Other", "103P" },
        { "fragment", "D/1993 F2-A (Shoemaker-Levy 9)", "D/1993 F2-A" },
        { "fragment against parent", "D/1993 F2-A (Shoemaker-Levy 9)", "D/1993 F2" },
        { "non-ASCII name", QStringLiteral("C/2024 A1 (Sm\u00f8rgrav)"), "C/2024 A1" },
        { "empty designation", "C/2012 X1 (LINEAR)", "" },
        { "blank name", "", "" },
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.label);
        const QByteArray line = (pad + c.name + QStringLiteral("   MPEC")).toUtf8();
        // The emptiness test is needed for the blank name: DestigFromName gives an empty string
        // there, which would equal the empty designation, while the matcher must answer false.
        const bool expected = !c.destig.isEmpty() && DestigFromName(c.name) == c.destig;
        EXPECT_EQ(LineGivesDesignation(line, c.destig.toUtf8()), expected);
    }
    // The line contains the text asked for, but ends before the name column, so there is no match.
    EXPECT_FALSE(LineGivesDesignation("short line", "short"));
}

TEST(LineGivesDesignation, EveryRealLineGivesItsOwnDesignation)
{
    QFile file(testData("catalogue/CometEls_epoch2026-01-03.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int lines = 0;
    while (!file.atEnd()) {
        QByteArray raw = file.readLine();
        // readLine keeps the line feed. Chopping 0 bytes leaves a last line without one intact.
        raw.chop(raw.endsWith('\n') ? 1 : 0);
        const QString destig = DestigFromName(NameField(QString::fromUtf8(raw)));
        SCOPED_TRACE(raw.toStdString());
        EXPECT_TRUE(LineGivesDesignation(raw, destig.toUtf8()));
        // One more character must break the match; a matcher that compared only the shorter length
        // would fail here.
        EXPECT_FALSE(LineGivesDesignation(raw, (destig + u'X').toUtf8()));
        ++lines;
    }
    // Without the count, a list that came out empty would pass the loop unchecked.
    EXPECT_EQ(lines, 1008);
}

struct IcqCase {
    const char* label;
    QString field; // columns 1-11 as the record writer produces them
    QString destig;
};

TEST(DestigFromICQ, RecordWriterFields)
{
    // Numbered comets have their number right-aligned in the first three columns, and a fragment
    // letter after it is dropped. Otherwise the type letter is at index 2, blank for C, followed
    // by the year and identifier. In UNR1 the letter R counts as 27 (A is 10), so R1 becomes 271.
    const IcqCase cases[] = {
        { "numbered interstellar 2I", "  2I       ", "2I" },
        { "numbered periodic 2P", "  2        ", "2P" },
        { "three-digit periodic", "103        ", "103P" },
        { "numbered fragment 73P-B", " 73        ", "73P" },
        { "fragment letter in column 4", " 73B       ", "73P" },
        { "asteroidal A/2017 U1", "  A2017U1  ", "A/2017 U1" },
        { "long-period C/2012 X1", "   2012X1  ", "C/2012 X1" },
        { "periodic provisional", "  P2019LD2 ", "P/2019 LD2" },
        { "defunct", "  D1993F2  ", "D/1993 F2" },
        { "fragment of a provisional designation", "  D1993F2-A", "D/1993 F2-A" },
        { "fragment of a long-period comet", "   2020F8-B", "C/2020 F8-B" },
        { "four-character identifier", "   2013US10", "C/2013 US10" },
        { "packed five-character identifier", "   2014UNR1", "C/2014 UN271" },
        { "blank field", "           ", "" },
    };
    for (const IcqCase& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(c.field.size(), 11);
        EXPECT_EQ(DestigFromICQ(c.field), c.destig);
    }
}

TEST(DestigFromICQ, RoundTripOfRealDesignations)
{
    // Fields written by the record writer's rules for the provisional
    // designations of the real element list come back unchanged.
    QFile file(testData("catalogue/CometEls_epoch2026-01-03.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int checked = 0;
    while (!file.atEnd()) {
        const QString destig = DestigFromName(NameField(QString::fromUtf8(file.readLine())));
        // Skips numbered comets and fragments. The size is tested first so that index 1 exists.
        if (destig.size() < 3 || destig[1] != u'/' || destig.contains(u'-'))
            continue;
        const QString id = destig.mid(7);
        // Two blanks, the type and the year fill seven of the eleven columns, leaving four for the
        // identifier. UN271 would need packing and is skipped.
        if (id.size() < 2 || id.size() > 4)
            continue;
        const QString type = destig[0] == u'C' ? QStringLiteral(" ") : destig.left(1);
        // For example, P/2019 LD2 becomes two blanks, P2019LD2 and one blank of padding.
        const QString field
            = (QStringLiteral("  ") + type + destig.mid(2, 4) + id).leftJustified(11);
        SCOPED_TRACE(field.toStdString());
        EXPECT_EQ(DestigFromICQ(field), destig);
        ++checked;
    }
    // Guards against the filters above skipping nearly everything and leaving the round trip
    // untested.
    EXPECT_GT(checked, 250);
}

} // namespace
