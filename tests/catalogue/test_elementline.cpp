/*
 * Checks how a fixed-column element line is turned into numbers and text, and which lines are
 * refused as unreadable. One literal line pins each value, variants of a good line each change one
 * thing, and the real list shows that the rules accept actual data. PerihelionKey and ElementText
 * are run on the same lines as ParseElementLine, so the tests also tie their results to the parsed
 * columns.
 */
#include "catalogue/designation.h"
#include "catalogue/elementline.h"
#include "cataloguelines.h"
#include "support/workdir.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(ParseElementLine, ReadsEveryFieldOfAnMpcLine)
{
    const QString line = QStringLiteral(
        "0103P         2023 10 12.3106  1.066069  0.693318  181.3340  219.7614   13.6043  "
        "20260103   8.5  8.0  103P/Hartley                                             MPEC "
        "2025-W75\n");
    const auto f = ParseElementLine(line);
    // The result is dereferenced below, so an unreadable line has to end the test here.
    ASSERT_TRUE(f);
    EXPECT_EQ(f->year, 2023);
    EXPECT_EQ(f->month, 10);
    EXPECT_DOUBLE_EQ(f->day, 12.3106);
    EXPECT_DOUBLE_EQ(f->q, 1.066069);
    EXPECT_DOUBLE_EQ(f->e, 0.693318);
    EXPECT_DOUBLE_EQ(f->peri, 181.3340);
    EXPECT_DOUBLE_EQ(f->node, 219.7614);
    EXPECT_DOUBLE_EQ(f->incl, 13.6043);
    EXPECT_EQ(f->epoch, QStringLiteral("20260103"));
    EXPECT_DOUBLE_EQ(f->h0, 8.5);
    EXPECT_DOUBLE_EQ(f->n, 8.0);
    EXPECT_EQ(f->name, QStringLiteral("103P/Hartley"));
    // The key joins year, month and day with slashes and keeps the day's decimals as text.
    EXPECT_EQ(PerihelionKey(line), QStringLiteral("2023/10/12.3106"));
    // The text stops at index 159, before the publication reference; that is why only the name is
    // left after index 102.
    EXPECT_EQ(ElementText(line).size(), 159);
    EXPECT_EQ(ElementText(line).mid(102).trimmed(), QStringLiteral("103P/Hartley"));
}

struct RuleCase {
    const char* label;
    QString line;
    bool readable;
};

TEST(ParseElementLine, ReadingRules)
{
    // Each variant overwrites as many characters as it inserts, so the columns behind the change
    // stay in place and only the intended rule is hit.
    const QString good = mpcLine(QStringLiteral("2027 12 20.4620"), QStringLiteral("73P/S-W"));
    QString shifted = good;
    shifted.replace(14, 15, QStringLiteral(" 2027 12 20.462")); // columns move inside 14-80
    QString noEpoch = good;
    noEpoch.replace(81, 8, QString(8, u' '));
    QString shortEpoch = good;
    shortEpoch.replace(81, 8, QStringLiteral("2026013 "));
    QString noSlope = good;
    noSlope.replace(96, 4, QString(4, u' '));
    QString letterInQ = good;
    letterInQ.replace(32, 1, QStringLiteral("x"));
    QString sevenNumbers = good;
    // Blanks the inclination, leaving seven of the eight numbers from year to inclination.
    sevenNumbers.replace(71, 9, QString(9, u' '));
    QString fractionalYear = good;
    // Still a number and still four characters wide, so only the demand for a whole year can
    // refuse it.
    fractionalYear.replace(14, 4, QStringLiteral("20.7"));
    // A blank epoch is accepted but a partly filled one is not. The short line ends at 95
    // characters, before the slope at index 96.
    const RuleCase cases[] = {
        { "MPC layout", good, true },
        { "numbers moved inside their columns", shifted, true },
        { "blank epoch", noEpoch, true },
        { "CRLF line end", good + QStringLiteral("\r\n"), true },
        { "epoch of seven digits", shortEpoch, false },
        { "slope missing", noSlope, false },
        { "letter in q", letterInQ, false },
        { "seven orbit numbers", sevenNumbers, false },
        { "year not whole", fractionalYear, false },
        { "empty line", QString(), false },
        { "short line", good.left(95), false },
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ParseElementLine(c.line).has_value(), c.readable);
    }
    // The blank moved in front of the year does not reach the key, and the day appears with the
    // digits the line now has.
    EXPECT_EQ(PerihelionKey(shifted), QStringLiteral("2027/12/20.462"));
}

// Every line of the real MPC element list follows the reading rules, and the
// list names 1008 comets, one line each.
TEST(ParseElementLine, RealElementList)
{
    QFile file(testData("catalogue/CometEls_epoch2026-01-03.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A set drops repeats, so its size equals the line count only if no two lines give the same
    // designation.
    QSet<QString> comets;
    int lines = 0;
    int withEpoch = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        SCOPED_TRACE(line.toStdString());
        const auto f = ParseElementLine(line);
        ASSERT_TRUE(f);
        // Ties the key to the columns: its year must be the four characters at index 14.
        EXPECT_EQ(PerihelionKey(line).left(4), line.mid(14, 4));
        withEpoch += f->epoch.isEmpty() ? 0 : 1;
        comets.insert(DestigFromName(f->name));
        ++lines;
    }
    EXPECT_EQ(lines, 1008);
    EXPECT_EQ(withEpoch, 1001); // seven lines have a blank epoch
    EXPECT_EQ(comets.size(), 1008);
}

} // namespace
