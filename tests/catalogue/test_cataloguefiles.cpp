/*
 * Checks how a comet designation leads to its catalogue line, its name and its element set. The
 * lookups take just the designation, so what a test writes under config-files in its temporary
 * working directory decides the result, and the files have to be written before the first call.
 * ScriptedDialogs collects the messages a lookup shows, which lets the tests tell a reported miss
 * from a silent one. Small made-up lines settle which file or line wins, and two real MPC lists
 * are then run through completely.
 */
#include "catalogue/cataloguefiles.h"
#include "catalogue/comet.h"
#include "catalogue/designation.h"
#include "cataloguelines.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray realList()
{
    QFile file(testData("catalogue/CometEls_epoch2026-01-03.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Google Test builds a new fixture for each test, so files and messages do not carry over. SetUp()
// provides the MPC list; a test that needs custom lines adds them itself.
class CatalogueFiles : public ::testing::Test {
protected:
    TempWorkDir work;
    ScriptedDialogs shown;
    void SetUp() override { work.write("config-files/Elements.txt", realList()); }
};

struct LookupCase {
    const char* label;
    QString destig;
    QString name;
    QString perihelion; // columns 14-28 of the line found
};

// 73P must give the line of the parent comet although fragments such as 73P-BT begin with the same
// characters. An empty name in a case means that only the finding of a line is checked.
TEST_F(CatalogueFiles, LookupsOnTheRealList)
{
    const LookupCase cases[] = {
        { "numbered", "103P", "103P/Hartley", "2023 10 12.3106" },
        { "provisional", "C/2012 S1", "C/2012 S1 (ISON)", "2013 11 28.0018" },
        { "interstellar", "1I", "1I/`Oumuamua", "2017 09  9.4886" },
        { "fragment", "73P-BT", "73P-BT/Schwassmann-Wachmann", "2028 01 21.4567" },
        { "parent of fragments", "73P", "73P/Schwassmann-Wachmann", "2027 12 20.4620" },
        { "asteroidal", "A/2018 W3", "", "" },
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.label);
        const QString line = loadcometid(c.destig);
        ASSERT_FALSE(line.isEmpty());
        EXPECT_TRUE(line.endsWith(u'\n'));
        if (!c.name.isEmpty()) {
            EXPECT_EQ(CometName(c.destig), c.name);
            // Counted from 0, the 15 characters from 14 on are the perihelion date.
            EXPECT_EQ(line.mid(14, 15), c.perihelion);
        }
    }
    EXPECT_TRUE(shown.messages.isEmpty());
}

// A designation must match as a whole: neither "103" finds 103P nor "C/2012 S" any of the comets
// beginning that way, and an empty text finds nothing.
TEST_F(CatalogueFiles, UnknownDesignationReportsElementsNotFound)
{
    const QString unknown[] = { "C/2099 Z9", "103", "C/2012 S", "" };
    for (const QString& destig : unknown) {
        SCOPED_TRACE(destig.toStdString());
        // Cleared on each pass so that the count of 1 belongs to this designation alone.
        shown.messages.clear();
        EXPECT_TRUE(loadcometid(destig).isEmpty());
        ASSERT_EQ(shown.messages.size(), 1);
        EXPECT_EQ(shown.messages[0].type, 1);
        EXPECT_EQ(shown.messages[0].title, QStringLiteral("Elements not found"));
        EXPECT_EQ(shown.messages[0].message, QStringLiteral("Elements of comet not found"));
        EXPECT_TRUE(CometName(destig).isEmpty());
        EXPECT_EQ(shown.messages.size(), 1); // CometName shows nothing
    }
}

// 103P stands in both files; line and name must both come from the custom one.
TEST_F(CatalogueFiles, CustomLineReadAfterTheMpcListWins)
{
    const QString custom = mpcLine("2025 01 05.2500", "103P/Hartley (own elements)", 9.0, 3.0);
    work.write("config-files/CustomElements.dat", (custom + u'\n').toUtf8());
    EXPECT_EQ(loadcometid("103P"), custom + u'\n');
    EXPECT_EQ(CometName("103P"), QStringLiteral("103P/Hartley (own elements)"));
}

// The second line is written without a line end, which shows that the last line of a file is read
// in that case too and returned as it stands.
TEST_F(CatalogueFiles, LaterLineOfTheSameFileWins)
{
    const QString first = mpcLine("2025 01 05.2500", "C/2030 A1 (First)");
    const QString second = mpcLine("2025 02 05.2500", "C/2030 A1 (Second)");
    work.write("config-files/CustomElements.dat", (first + u'\n' + second).toUtf8());
    EXPECT_EQ(loadcometid("C/2030 A1"), second); // the last line has no line end
    EXPECT_EQ(CometName("C/2030 A1"), QStringLiteral("C/2030 A1 (Second)"));
}

// The line is well formed, so it is the file it stands in that keeps the comet from being found.
TEST_F(CatalogueFiles, CometDataOnlyCometIsNotFound)
{
    work.write(
        "config-files/CometData.dat", (mpcLine("1990 05 01.0000", "999P/Old") + u'\n').toUtf8());
    EXPECT_TRUE(loadcometid("999P").isEmpty());
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages[0].title, QStringLiteral("Elements not found"));
}

struct RealListCase {
    const char* name;
    const char* file; // under tests/data/catalogue/
    int comets;
};

class RealList : public ::testing::TestWithParam<RealListCase> { };

// Every comet of a real MPC list is found by its own designation: the lookup
// returns its line whole, the comet object holds its one element set, and
// the set is chosen at its perihelion date.
TEST_P(RealList, EveryCometIsFoundByItsDesignation)
{
    const RealListCase& c = GetParam();
    TempWorkDir work;
    ScriptedDialogs shown;
    QFile file(testData(QStringLiteral("catalogue/") + QString::fromLatin1(c.file)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray list = file.readAll();
    // The other three files are emptied so that no custom line can win over the list and no older
    // element set can join the one expected for each comet.
    work.write("config-files/Elements.txt", list);
    work.write("config-files/CustomElements.dat", "");
    work.write("config-files/CometData.dat", "");
    work.write("config-files/MagParams.dat", "");

    int found = 0;
    for (const QByteArray& raw : list.split('\n')) {
        // split() leaves an empty piece after the last line end, which is not a comet.
        if (raw.isEmpty())
            continue;
        const QString line = QString::fromUtf8(raw);
        const QString destig = DestigFromName(NameField(line));
        SCOPED_TRACE(destig.toStdString());
        ASSERT_FALSE(destig.isEmpty());
        // The line end is put back because split() removed it and the lookup returns the line with
        // it.
        EXPECT_EQ(loadcometid(destig), line + u'\n');
        EXPECT_EQ(CometName(destig), NameField(line));
        comet entry;
        entry.LoadComet(destig);
        ASSERT_EQ(entry.perihelions, QStringList { PerihelionKey(line) });
        EXPECT_EQ(entry.elements.value(PerihelionKey(line)), ElementText(line));
        const FoundElements chosen = entry.FindElements(PerihelionKey(line));
        EXPECT_EQ(chosen.perihelion, PerihelionKey(line));
        // The days from perihelion should be zero at the perihelion date itself; one minute,
        // 1/1440 of a day, is allowed for rounding in the date text.
        EXPECT_NEAR(chosen.days, 0.0, 1.0 / 1440);
        ++found;
    }
    // Guards against a loop that passes because it saw too few lines, for instance with a
    // shortened list file.
    EXPECT_EQ(found, c.comets);
    EXPECT_TRUE(shown.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Lists, RealList,
    ::testing::Values(RealListCase { "Epoch2026", "CometEls_epoch2026-01-03.txt", 1008 },
        RealListCase { "Epoch2024", "CometEls_epoch2024-01-04.txt", 1100 }),
    [](const ::testing::TestParamInfo<RealListCase>& info) { return info.param.name; });

// Missing files count as empty ones: the readers return no lines instead of failing.
TEST(CatalogueFilesMissing, NoFilesGiveNoLines)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    EXPECT_TRUE(MatchingLines(kElementsPath, "103P").isEmpty());
    EXPECT_TRUE(FileLines(kMagParamsPath).isEmpty());
    EXPECT_TRUE(CometName("103P").isEmpty());
}

// Both kinds of line end are removed, the blank line is kept as an empty entry, and the last line
// counts without a line end.
TEST(FileLines, LineEndsRemoved)
{
    TempWorkDir work;
    work.write("f.txt", "a\r\nb\n\nc");
    EXPECT_EQ(FileLines("f.txt"), (QStringList { "a", "b", "", "c" }));
}

} // namespace
