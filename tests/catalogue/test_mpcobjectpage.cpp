/*
 * Checks the address built for an object page and the reading of such a page. The address tests
 * make sure that a designation stays one query value whatever characters it holds. The reading
 * tests start from one recorded page and damage copies of it step by step, so each case shows
 * which part of the markup a value depends on. Values the parser does not find are left empty and
 * named by missing, which lets a caller judge a partly readable page.
 */
#include "catalogue/mpcobjectpage.h"
#include "support/workdir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// If the recording cannot be opened the result is an empty page, which has no heading, so the
// tests based on it fail instead of passing silently.
QString recordedPage()
{
    QFile file(testData("catalogue/mpc_show_object_C2012S1.html"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct UrlCase {
    const char* label;
    QString destig;
    QByteArray query;
};

TEST(MpcObjectPageUrl, DesignationIsPercentEncoded)
{
    // A blank is sent as a plus sign, so a real plus has to become %2B or it would be read as a
    // blank. A percent sign is encoded as well: %2F turns into %252F and is not taken for a slash.
    const UrlCase cases[] = {
        { "numbered", "103P", "utf8=%E2%9C%93&object_id=103P" },
        { "slash and blank", "C/2012 X1", "utf8=%E2%9C%93&object_id=C%2F2012+X1" },
        { "fragment", "D/1993 F2-A", "utf8=%E2%9C%93&object_id=D%2F1993+F2-A" },
        { "blanks around are dropped", "  2I ", "utf8=%E2%9C%93&object_id=2I" },
        { "ampersand cannot add a parameter", "103P&x=1", "utf8=%E2%9C%93&object_id=103P%26x%3D1" },
        { "hash cannot cut the query", "103P#frag", "utf8=%E2%9C%93&object_id=103P%23frag" },
        { "plus stays a character", "1+1", "utf8=%E2%9C%93&object_id=1%2B1" },
        { "percent stays a character", "%2F", "utf8=%E2%9C%93&object_id=%252F" },
        { "non-ASCII as UTF-8 bytes", QStringLiteral("C/2012 \u00c5"),
            "utf8=%E2%9C%93&object_id=C%2F2012+%C3%85" },
        { "line break", "103P\r\nHost: x", "utf8=%E2%9C%93&object_id=103P%0D%0AHost%3A+x" },
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The base address ends in a slash, and the path below must still begin with a single one.
        const QUrl url = MpcObjectPageUrl("https://www.minorplanetcenter.net/", c.destig);
        EXPECT_TRUE(url.isValid());
        EXPECT_EQ(url.host(), QStringLiteral("www.minorplanetcenter.net"));
        EXPECT_EQ(url.path(), QStringLiteral("/db_search/show_object"));
        // Fully encoded, because other forms of the query may show some characters decoded and
        // would hide a missing escape.
        EXPECT_EQ(url.query(QUrl::FullyEncoded).toLatin1(), c.query);
        EXPECT_FALSE(url.hasFragment());
    }
}

// The values are compared as text with all their digits, so the reader must not pass them through
// a floating-point number.
TEST(ParseMpcObjectPage, RecordedPage)
{
    const MpcObjectPage page = ParseMpcObjectPage(recordedPage());
    EXPECT_TRUE(page.hasHeading);
    EXPECT_EQ(page.fullName, QStringLiteral("C/2012 S1 (ISON)"));
    EXPECT_EQ(page.epoch, QStringLiteral("2014/12/09.0"));
    EXPECT_EQ(page.perihelion, QStringLiteral("2013/11/28.74194"));
    EXPECT_EQ(page.q, QStringLiteral("0.0128562"));
    EXPECT_EQ(page.e, QStringLiteral("1.0002668"));
    EXPECT_EQ(page.peri, QStringLiteral("345.60135"));
    EXPECT_EQ(page.node, QStringLiteral("295.7406523"));
    EXPECT_EQ(page.incl, QStringLiteral("62.18788"));
    EXPECT_TRUE(page.missing().isEmpty());
}

struct PageCase {
    const char* label;
    QString page;
    bool heading;
    QString fullName;
    QStringList missing;
};

TEST(ParseMpcObjectPage, DefensiveReading)
{
    const QString all = recordedPage();
    QString noHeading = all;
    noHeading.replace("<h3>", "<h2>").replace("</h3>", "</h2>");
    QString unclosed = all;
    unclosed.replace("</h3>", "");
    QString noE = all;
    // Removes the row by its exact text. If the recording were replaced by one with another value,
    // nothing would be removed and the case would fail.
    noE.remove(QStringLiteral("<tr><td>eccentricity</td><td class=\"rj\">1.0002668</td></tr>"));
    QString noValueCell = all;
    // The number stays on the page and only the class attribute goes, which shows that a value is
    // taken only from a cell marked with it.
    noValueCell.replace(QStringLiteral("<td class=\"rj\">0.0128562</td>"), "<td>0.0128562</td>");
    QString oneLine = all;
    oneLine.replace(u'\n', u' ');
    // The order counts, since missing is compared as a list and not as a set.
    const QStringList none { "Perihelion date", "Epoch", "q", "Peri", "e", "Node", "Incl." };
    // Heading and rows are read independently: a page without a closed heading still yields all
    // values, and a heading without rows yields only the name. In the name, tags are dropped and
    // entities decoded, so &#96; becomes a backtick.
    const PageCase cases[] = {
        { "empty page", "", false, "", none },
        { "error text", "Internal Server Error", false, "", none },
        { "binary noise", QString::fromLatin1("\x01\x02<td>epoch</td><td class=\"rj\">"), false, "",
            QStringList { "Perihelion date", "Epoch", "q", "Peri", "e", "Node", "Incl." } },
        { "no heading", noHeading, false, "", {} },
        { "heading not closed", unclosed, false, "", {} },
        { "eccentricity row missing", noE, true, "C/2012 S1 (ISON)", { "e" } },
        { "value cell missing", noValueCell, true, "C/2012 S1 (ISON)", { "q" } },
        { "whole page on one line", oneLine, true, "C/2012 S1 (ISON)", {} },
        { "heading without rows", "<h3>Object not found</h3>", true, "Object not found", none },
        { "heading with markup and entities", "<h3><i>1I/&#96;Oumuamua</i> &amp; co</h3>", true,
            "1I/`Oumuamua & co", none },
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.label);
        const MpcObjectPage page = ParseMpcObjectPage(c.page);
        EXPECT_EQ(page.hasHeading, c.heading);
        EXPECT_EQ(page.fullName, c.fullName);
        EXPECT_EQ(page.missing(), c.missing);
    }
}

TEST(ParseMpcObjectPage, LaterRowReplacesAndTenRowsAtMost)
{
    QString page = "<h3>C/2030 A1</h3>\n";
    auto row = [](const char* label, const char* value) {
        return QStringLiteral("<tr><td>%1</td><td class=\"rj\">%2</td></tr>\n")
            .arg(QString::fromLatin1(label), QString::fromLatin1(value));
    };
    page += row("eccentricity", "0.5");
    page += row("eccentricity", "0.6"); // replaces the first
    // With the two rows above, these seven make nine, so the next row is the tenth. Repeated rows
    // count towards the limit, although they fill only two fields.
    for (int i = 0; i < 7; ++i)
        page += row("epoch", "2030-01-01.0");
    page += row("perihelion distance (AU)", "1.5"); // the tenth marker row
    page += row("inclination (deg)", "10.0"); // the eleventh: not taken
    const MpcObjectPage parsed = ParseMpcObjectPage(page);
    EXPECT_EQ(parsed.e, QStringLiteral("0.6"));
    // The page writes the date with hyphens and the result has slashes, the same form as the
    // perihelion key of an element line.
    EXPECT_EQ(parsed.epoch, QStringLiteral("2030/01/01.0"));
    EXPECT_EQ(parsed.q, QStringLiteral("1.5"));
    EXPECT_TRUE(parsed.incl.isEmpty());
}

} // namespace
