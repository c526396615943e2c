/*
 * Checks the way of a custom comet from typed form fields to a line of CustomElements.dat and
 * back. BuildCustomLine turns the fields into one line of fixed columns or refuses them with a
 * message, and FormFromLine turns such a line into fields again. The CustomFile tests build their
 * lines with BuildCustomLine, then save, list, find and delete them in a temporary work folder.
 * Saving and deleting go by the full name, while the lookup of elements goes by the designation,
 * so several saved lines can belong to one comet.
 */
#include "catalogue/cataloguefiles.h"
#include "catalogue/customelements.h"
#include "cataloguelines.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <gtest/gtest.h>

namespace {

// A form that is accepted as it stands; other tests change one field of it. The values follow the
// order of the form's fields, where peri comes before e, while the line has e first. Some have
// more digits than the columns hold: the day 28.74194 is written as 28.7419 and the node
// 295.7406523 as 295.74065.
CometForm isonForm()
{
    return { "C/2012 S1 (ISON)", "2013/11/28.74194", "2014/12/09.0", "0.0128562", "345.60135",
        "1.0002668", "295.7406523", "62.18788", "10.0", "4.0" };
}

// Columns count from zero: the perihelion date starts at 14, after fourteen blanks, and the name
// at 102.
const QString kIsonLine = QStringLiteral("              2013 11 28.7419  0.0128562 1.0002668 "
                                         "345.60135 295.74065  62.18788 20141209  10.0  4.0  "
                                         "C/2012 S1 (ISON)");

TEST(BuildCustomLine, ByteForByte)
{
    QString error;
    EXPECT_EQ(BuildCustomLine(isonForm(), &error), kIsonLine);
    // Shows what is tidied on writing. Blanks around the name go, and month and day are filled up
    // to two digits. The epoch loses its day fraction without rounding, so 04.9 becomes 04. With
    // one decimal, -2.25 and 12.25 are written as -2.2 and 12.2.
    CometForm f { "  C/2030 A1 (Test)  ", "2026/1/5.25", "2026/01/4.9", "1.5", "10", "0.5", "20",
        "-5.5", "-2.25", "12.25" };
    EXPECT_EQ(BuildCustomLine(f, &error),
        QStringLiteral("              2026 01 05.2500  1.5000000 0.5000000  10.00000  20.00000  "
                       "-5.50000 20260104  -2.2 12.2  C/2030 A1 (Test)"));
}

// Four decimals can round the perihelion day up to one the month lacks:
// the rounding is carried into the month and the year.
TEST(BuildCustomLine, PerihelionDayRoundedPastTheMonthsEndIsCarried)
{
    const struct {
        const char* typed;
        const char* written; // columns 15-29
    } rows[] = {
        { "2013/11/30.99996", "2013 12 01.0000" },
        { "2013/12/31.99997", "2014 01 01.0000" },
        { "2024/02/29.99999", "2024 03 01.0000" },
        { "2013/11/30.99994", "2013 11 30.9999" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        CometForm f = isonForm();
        f.perihelion = QString::fromLatin1(row.typed);
        QString error;
        const auto line = BuildCustomLine(f, &error);
        ASSERT_TRUE(line) << error.toStdString();
        EXPECT_EQ(line->mid(14, 15).toStdString(), std::string(row.written));
        // The same length as the reference line shows that a carried date does not push the later
        // columns out of place.
        EXPECT_EQ(line->size(), kIsonLine.size());
    }
}

TEST(BuildCustomLine, EmptyFieldBlocksSaving)
{
    // Runs parallel to the labels below: entry i of one belongs to entry i of the other, so a
    // field added here needs its label at the same position.
    QString CometForm::*fields[] = { &CometForm::fullName, &CometForm::perihelion,
        &CometForm::epoch, &CometForm::q, &CometForm::peri, &CometForm::e, &CometForm::node,
        &CometForm::incl, &CometForm::h0, &CometForm::n };
    // The message names the empty field by its label.
    const char* labels[] = { "Full name", "Perihelion date", "Epoch", "q", "Peri", "e", "Node",
        "Incl.", "H0", "n (slope)" };
    for (int i = 0; i < int(std::size(fields)); ++i) {
        // A field of blanks only counts as empty, just like one with no text.
        for (const QString& blank : { QString(), QStringLiteral("   ") }) {
            CometForm f = isonForm();
            f.*fields[i] = blank;
            QString error;
            EXPECT_FALSE(BuildCustomLine(f, &error));
            EXPECT_EQ(error,
                QStringLiteral("Fill all required fields! Empty: ")
                    + QString::fromLatin1(labels[i]));
        }
    }
}

// One field of an otherwise good form is replaced by the value, and the whole message is compared.
struct BadCase {
    const char* label;
    QString CometForm::*field;
    QString value;
    QString error;
};

// There are two kinds of refusal for numbers. Text that cannot be read or is impossible is quoted
// as typed. A readable number too wide for its columns is quoted as it would be written: H0 of 100
// becomes 100.0, five characters where four fit. Writing it anyway would shift the columns behind
// it.
TEST(BuildCustomLine, UnreadableOrImpossibleValuesAreRefused)
{
    const BadCase cases[] = {
        { "month 13", &CometForm::perihelion, "2013/13/28.7",
            "Invalid value in field Perihelion date: 2013/13/28.7" },
        { "two date fields", &CometForm::perihelion, "2013/11",
            "Invalid value in field Perihelion date: 2013/11" },
        { "fractional month", &CometForm::perihelion, "2013/11.5/28",
            "Invalid value in field Perihelion date: 2013/11.5/28" },
        { "day zero", &CometForm::perihelion, "2013/11/0.5",
            "Invalid value in field Perihelion date: 2013/11/0.5" },
        { "dashes", &CometForm::epoch, "2014-12-09", "Invalid value in field Epoch: 2014-12-09" },
        { "30 February", &CometForm::epoch, "2014/02/30",
            "Invalid value in field Epoch: 2014/02/30" },
        { "letters in q", &CometForm::q, "0.01x", "Invalid value in field q: 0.01x" },
        { "q of zero", &CometForm::q, "0", "Invalid value in field q: 0" },
        { "negative e", &CometForm::e, "-0.1", "Invalid value in field e: -0.1" },
        { "not a number", &CometForm::node, "nan", "Invalid value in field Node: nan" },
        { "comma decimal", &CometForm::incl, "62,18", "Invalid value in field Incl.: 62,18" },
        { "H0 too wide", &CometForm::h0, "100",
            "Value of field H0 does not fit its columns: 100.0" },
        { "node too wide", &CometForm::node, "1000",
            "Value of field Node does not fit its columns: 1000.00000" },
        { "q too wide", &CometForm::q, "123.5",
            "Value of field q does not fit its columns: 123.5000000" },
        { "name without designation", &CometForm::fullName, "/ISON",
            "Invalid value in field Full name: /ISON" },
        { "name too long", &CometForm::fullName, "C/2012 S1 " + QString(48, u'x'),
            "Full name is longer than 57 characters" },
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        CometForm f = isonForm();
        f.*(c.field) = c.value;
        QString error;
        EXPECT_FALSE(BuildCustomLine(f, &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(FormFromLine, ShortestNumberForms)
{
    const auto f = FormFromLine(kIsonLine);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->fullName, QStringLiteral("C/2012 S1 (ISON)"));
    EXPECT_EQ(f->perihelion, QStringLiteral("2013/11/28.7419"));
    EXPECT_EQ(f->epoch, QStringLiteral("2014/12/9.0"));
    EXPECT_EQ(f->q, QStringLiteral("0.0128562"));
    EXPECT_EQ(f->e, QStringLiteral("1.0002668"));
    EXPECT_EQ(f->peri, QStringLiteral("345.60135"));
    EXPECT_EQ(f->node, QStringLiteral("295.74065"));
    EXPECT_EQ(f->incl, QStringLiteral("62.18788"));
    EXPECT_EQ(f->h0, QStringLiteral("10.0"));
    EXPECT_EQ(f->n, QStringLiteral("4.0"));
    const auto whole = FormFromLine(mpcLine("2026 01  4.0000", "C/2030 A1"));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->perihelion, QStringLiteral("2026/1/4.0"));
    // Text that is no element line gives no form at all, not one with empty fields.
    EXPECT_FALSE(FormFromLine("not an element line"));
}

class CustomFile : public ::testing::Test {
protected:
    TempWorkDir work;
    ScriptedDialogs shown;
    // Builds a valid line for the name. If the form is refused, the result is an empty string and
    // the message is dropped, so names and dates passed in have to be acceptable.
    QString line(const QString& name, const QString& perihelion = "2026/1/5.25")
    {
        CometForm f = isonForm();
        f.fullName = name;
        f.perihelion = perihelion;
        QString error;
        return BuildCustomLine(f, &error).value_or(QString());
    }
};

// A saved line replaces the one with exactly the same full name and goes to the end of the file.
// That is why the MPC entry, saved second, now stands before the ISON entry saved third. The
// longer name only begins like the other and is not replaced.
TEST_F(CustomFile, SavingTheSameFullNameReplacesItsLine)
{
    // This line ends in CR LF, and the comparison below expects its bytes unchanged: saving one
    // comet must not rewrite the lines of others.
    const QByteArray other = "              2020 01 01.0000  1.0000000 0.5000000   0.00000   "
                             "0.00000   0.00000 20200101   9.0  4.0  103P/Hartley\r\n";
    work.write("config-files/CustomElements.dat", other);
    QString error;
    ASSERT_TRUE(SaveCustomLine(line("C/2012 S1 (ISON)", "2013/11/28.5"), &error));
    ASSERT_TRUE(SaveCustomLine(line("C/2012 S1 (ISON) MPC"), &error));
    ASSERT_TRUE(SaveCustomLine(line("C/2012 S1 (ISON)", "2013/11/28.7"), &error));
    EXPECT_EQ(work.read("config-files/CustomElements.dat"),
        other
            + (line("C/2012 S1 (ISON) MPC") + u'\n' + line("C/2012 S1 (ISON)", "2013/11/28.7")
                + u'\n')
                  .toUtf8());
    EXPECT_EQ(CustomCometNames(),
        (QStringList { "103P/Hartley", "C/2012 S1 (ISON) MPC", "C/2012 S1 (ISON)" }));
    // Both lines give the designation; the later one wins the lookup.
    EXPECT_EQ(loadcometid("C/2012 S1").mid(14, 15), QStringLiteral("2013 11 28.7000"));
    EXPECT_EQ(CustomLinesOfDesignation("C/2012 S1"), 2);
    // The beginning of a designation does not count as the designation.
    EXPECT_EQ(CustomLinesOfDesignation("C/2012 S"), 0);
}

// The file ends without a line end. One has to be put in before the new line, or both comets would
// run together into a single line.
TEST_F(CustomFile, LastLineWithoutLineEndStaysALine)
{
    work.write("config-files/CustomElements.dat", line("C/2030 A1 (A)").toUtf8());
    QString error;
    ASSERT_TRUE(SaveCustomLine(line("C/2030 B1 (B)"), &error));
    EXPECT_EQ(CustomCometNames(), (QStringList { "C/2030 A1 (A)", "C/2030 B1 (B)" }));
}

// Deleting takes the names that begin with the given text and returns how many lines went. C/2012
// S1 (ISON) removes itself and its second entry, but not C/2012 S10, which differs before the
// bracket.
TEST_F(CustomFile, DeleteByFullNamePrefix)
{
    const QStringList names { "C/2012 S1 (ISON)", "C/2012 S10 (Other)", "C/2012 S1 (ISON) second",
        "103P/Hartley" };
    QByteArray content;
    for (const QString& n : names)
        content += (line(n) + u'\n').toUtf8();
    work.write("config-files/CustomElements.dat", content);
    QString error;
    // Empty text is the beginning of any name, so without its own rule this call would empty the
    // file.
    EXPECT_EQ(DeleteCustomComets("", &error), 0);
    EXPECT_EQ(CustomCometNames(), names);
    EXPECT_EQ(DeleteCustomComets("C/2012 S1 (ISON)", &error), 2);
    EXPECT_EQ(CustomCometNames(), (QStringList { "C/2012 S10 (Other)", "103P/Hartley" }));
    EXPECT_EQ(DeleteCustomComets("C/2099", &error), 0);
    EXPECT_EQ(CustomCometNames(), (QStringList { "C/2012 S10 (Other)", "103P/Hartley" }));
}

// An equal full name wins, even over a later line that begins with it. Without an equal name the
// last line that begins with the text is taken, so C/2012 S1 finds the entry of 28.2. Empty text
// finds nothing.
TEST_F(CustomFile, ChosenEntryPrefersTheEqualName)
{
    work.write("config-files/CustomElements.dat",
        (line("C/2012 S1 (ISON)", "2013/11/28.1") + u'\n'
            + line("C/2012 S1 (ISON) 2", "2013/11/28.2") + u'\n')
            .toUtf8());
    EXPECT_EQ(FindCustomLine("C/2012 S1 (ISON)")->mid(14, 15), QStringLiteral("2013 11 28.1000"));
    EXPECT_EQ(FindCustomLine("C/2012 S1")->mid(14, 15), QStringLiteral("2013 11 28.2000"));
    EXPECT_FALSE(FindCustomLine("C/2099"));
    EXPECT_FALSE(FindCustomLine(""));
}

} // namespace
