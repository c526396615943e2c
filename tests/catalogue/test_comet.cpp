/*
 * Checks which element sets a comet gets from four small catalogue files, and which of them
 * answers for a given date. The CometLoad fixture writes the files into a temporary work folder,
 * LoadComet reads them by relative path, and the tests look at the resulting perihelion keys, name
 * and magnitude entries. FindElementsTest builds on that with a comet already loaded, asks
 * FindElements for dates, and checks the chosen perihelion, the signed day distance and the
 * magnitude columns written into the element text. Files have to be written before LoadComet, and
 * LoadComet has to run before FindElements.
 */
#include "catalogue/comet.h"
#include "cataloguelines.h"
#include "ephemeris/ephem.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// An empty list still gives one line end, so a file written from it holds a single blank line and
// is not zero bytes long.
QByteArray joined(const QStringList& lines)
{
    return (lines.join(u'\n') + u'\n').toUtf8();
}

class CometLoad : public ::testing::Test {
protected:
    TempWorkDir work;
    ScriptedDialogs shown;
    // Writes all four files on each call. An argument left out therefore stands for a file with
    // one blank line, not for an absent one.
    void files(const QStringList& elements, const QStringList& custom = {},
        const QStringList& cometData = {}, const QStringList& magParams = {})
    {
        work.write("config-files/Elements.txt", joined(elements));
        work.write("config-files/CustomElements.dat", joined(custom));
        work.write("config-files/CometData.dat", joined(cometData));
        work.write("config-files/MagParams.dat", joined(magParams));
    }
};

// The type is taken from the designation alone, since no catalogue file is written here. A
// fragment suffix does not count: 73P-B is P. The defunct letter D also gives P, both in D/1993
// F2-A and in 3D-A.
TEST(CometType, FromDesignation)
{
    const std::pair<const char*, const char*> cases[] = {
        { "103P", "P" },
        { "73P-B", "P" },
        { "P/2019 LD2", "P" },
        { "D/1993 F2-A", "P" },
        { "3D-A", "P" },
        { "1I", "I" },
        { "2I", "I" },
        { "A/2017 U1", "A" },
        { "C/2012 X1", "C" },
        { "C/2020 P4-B", "C" },
    };
    TempWorkDir work;
    for (const auto& [destig, typ] : cases) {
        SCOPED_TRACE(destig);
        comet c;
        c.LoadComet(destig);
        EXPECT_EQ(c.typ, QString::fromLatin1(typ));
        EXPECT_EQ(c.destig, QString::fromLatin1(destig));
        EXPECT_TRUE(c.elements.isEmpty());
        EXPECT_TRUE(c.magparams.isEmpty());
    }
}

TEST(CometDefault, IsEmptyTypeC)
{
    const comet c;
    EXPECT_EQ(c.typ, QStringLiteral("C"));
    EXPECT_TRUE(c.destig.isEmpty() && c.name.isEmpty());
    EXPECT_TRUE(c.elements.isEmpty() && c.perihelions.isEmpty() && c.magparams.isEmpty());
}

// For a non-periodic comet the perihelion text is the key. The custom line at 28.0018 replaces the
// Elements.txt line with that key, while the one at 28.7419 is added beside it. Name and default
// magnitudes follow the last custom line, hence 7.0 and 2.0 instead of 9.0 and 4.0.
TEST_F(CometLoad, NonPeriodicCustomSetReplacesTheSameKeyAndAddsOthers)
{
    files({ mpcLine("2013 11 28.0018", "C/2012 S1 (ISON)", 8.5, 3.2),
              mpcLine("2025 01 01.0000", "C/2099 A1 (Other)") },
        { mpcLine("2013 11 28.0018", "C/2012 S1 (ISON custom)", 9.0, 4.0),
            mpcLine("2013 11 28.7419", "C/2012 S1 (ISON MPC page)", 7.0, 2.0) });
    comet c;
    c.LoadComet("C/2012 S1");
    EXPECT_EQ(c.perihelions, (QStringList { "2013/11/28.0018", "2013/11/28.7419" }));
    // The name field starts at column 102 counted from zero, so this tells which of the two lines
    // with the same key was kept.
    EXPECT_EQ(c.elements.value("2013/11/28.0018").mid(102).trimmed(),
        QStringLiteral("C/2012 S1 (ISON custom)"));
    EXPECT_EQ(c.name, QStringLiteral("C/2012 S1 (ISON MPC page)"));
    EXPECT_EQ(c.magparams, QStringList { "C/2012 S1,7.0,2.0,inf,inf" });
}

// For a periodic comet the year decides, not the exact date. Both 2023 lines of CometData.dat,
// 12.1000 and 13.0000, give way to the one Elements.txt line at 12.3106, and the returns of 1997
// and 2010 stay.
TEST_F(CometLoad, PeriodicMpcLineReplacesTheReturnOfItsYear)
{
    files({ mpcLine("2023 10 12.3106", "103P/Hartley", 8.5, 8.0) }, {},
        { mpcLine("1997 12 21.9000", "103P/Hartley"), mpcLine("2010 10 28.2000", "103P/Hartley"),
            mpcLine("2023 10 12.1000", "103P/Hartley"),
            mpcLine("2023 10 13.0000", "103P/Hartley") });
    comet c;
    c.LoadComet("103P");
    EXPECT_EQ(c.typ, QStringLiteral("P"));
    EXPECT_EQ(
        c.perihelions, (QStringList { "1997/12/21.9000", "2010/10/28.2000", "2023/10/12.3106" }));
    EXPECT_EQ(c.name, QStringLiteral("103P/Hartley"));
    EXPECT_EQ(c.magparams, QStringList { "103P,8.5,8.0,inf,inf" });
}

// CometData.dat knows 103P but has no return in 2023, so the Elements.txt line adds no set. It
// still gives the name, because lines of CometData.dat do not name a comet.
TEST_F(CometLoad, PeriodicMpcLineOfAnotherYearIsNotUsed)
{
    files({ mpcLine("2023 10 12.3106", "103P/Hartley", 8.5, 8.0) }, {},
        { mpcLine("1997 12 21.9000", "103P/Hartley", 9.5, 4.5),
            mpcLine("2010 10 28.2000", "103P/Hartley", 10.5, 4.0) });
    comet c;
    c.LoadComet("103P");
    EXPECT_EQ(c.perihelions, (QStringList { "1997/12/21.9000", "2010/10/28.2000" }));
    EXPECT_EQ(c.name, QStringLiteral("103P/Hartley"));
    // The default entry comes from the last line stored.
    EXPECT_EQ(c.magparams, QStringList { "103P,10.5,4.0,inf,inf" });
}

// The custom set of 2023/10/11 falls to the Elements.txt line of the same year, and the custom set
// of 2029 survives. Name and default magnitudes come from the Elements.txt line, although 2029 is
// the latest perihelion: the order of storing counts here, not the date.
TEST_F(CometLoad, PeriodicCustomSetOfTheMpcYearIsReplaced)
{
    files({ mpcLine("2023 10 12.3106", "103P/Hartley", 8.5, 8.0) },
        { mpcLine("2023 10 11.0000", "103P/Hartley (own)", 9.0, 4.0),
            mpcLine("2029 05 01.0000", "103P/Hartley (next)", 9.5, 4.0) },
        { mpcLine("2010 10 28.2000", "103P/Hartley") });
    comet c;
    c.LoadComet("103P");
    EXPECT_EQ(
        c.perihelions, (QStringList { "2010/10/28.2000", "2023/10/12.3106", "2029/05/01.0000" }));
    EXPECT_EQ(c.name, QStringLiteral("103P/Hartley"));
    EXPECT_EQ(c.magparams, QStringList { "103P,8.5,8.0,inf,inf" });
}

// The year rule needs earlier returns to compare with. With none in CometData.dat or the custom
// file, the Elements.txt line is used as it is.
TEST_F(CometLoad, PeriodicWithoutCometDataTakesTheMpcLine)
{
    files({ mpcLine("2023 10 12.3106", "103P/Hartley", 10.5, 4.0) });
    comet c;
    c.LoadComet("103P");
    EXPECT_EQ(c.perihelions, QStringList { "2023/10/12.3106" });
    EXPECT_EQ(c.magparams, QStringList { "103P,10.5,4.0,inf,inf" });
}

TEST_F(CometLoad, CometDataOnlyCometIsLoaded)
{
    files({}, {}, { mpcLine("1990 05 01.0000", "999P/Old", 12.0, 4.0) });
    comet c;
    c.LoadComet("999P");
    EXPECT_EQ(c.perihelions, QStringList { "1990/05/01.0000" });
    EXPECT_TRUE(c.name.isEmpty()); // only Elements.txt and custom lines name it
    EXPECT_EQ(c.magparams, QStringList { "999P,12.0,4.0,inf,inf" });
}

// Designations in MagParams.dat have to be equal, character for character. P/2019 A10 is not taken
// for P/2019 A1, nor is the entry with a blank before its comma. The entries that match keep their
// order in the file, which matters because the last one that applies to a date wins.
TEST_F(CometLoad, MagParamsOfAPrefixDesignationAreNotTaken)
{
    const QStringList params { "P/2019 A10,12.0,3.0,-50,50", "P/2019 A1,11.0,2.0,-100,0",
        "P/2019 A1 ,13.0,2.0,inf,inf", "P/2019 A1,11.5,2.5,0,inf" };
    files({ mpcLine("2019 05 01.0000", "P/2019 A1 (PANSTARRS)"),
              mpcLine("2019 06 01.0000", "P/2019 A10 (PANSTARRS)") },
        {}, {}, params);
    comet a1;
    a1.LoadComet("P/2019 A1");
    EXPECT_EQ(
        a1.magparams, (QStringList { "P/2019 A1,11.0,2.0,-100,0", "P/2019 A1,11.5,2.5,0,inf" }));
    EXPECT_EQ(a1.perihelions, QStringList { "2019/05/01.0000" });
    comet a10;
    a10.LoadComet("P/2019 A10");
    EXPECT_EQ(a10.magparams, QStringList { "P/2019 A10,12.0,3.0,-50,50" });
}

// A catalogue H0 of exactly 0.0 makes no default entry, but the element set itself is still
// loaded. A small value such as 0.5 does make one.
TEST_F(CometLoad, DefaultEntryOnlyForANonZeroH0)
{
    files({ mpcLine("2023 10 12.3106", "C/2030 A1 (Zero)", 0.0, 4.0),
        mpcLine("2023 10 12.3106", "C/2030 A2 (Small)", 0.5, 12.5) });
    comet zero;
    zero.LoadComet("C/2030 A1");
    EXPECT_EQ(zero.perihelions.size(), 1);
    EXPECT_TRUE(zero.magparams.isEmpty());
    comet small;
    small.LoadComet("C/2030 A2");
    EXPECT_EQ(small.magparams, QStringList { "C/2030 A2,0.5,12.5,inf,inf" });
}

// One bad line must not cost the comet its other sets. The first B1 line has no slope and is left
// out, and the B1 line of 2026 is loaded with its own name.
TEST_F(CometLoad, UnreadableMatchingLineIsSkipped)
{
    QString broken = mpcLine("2025 01 01.0000", "C/2030 B1 (Broken)");
    broken.replace(96, 4, QString(4, u' ')); // no slope
    // This unreadable line belongs to B2 and must not disturb the loading of B1.
    QString other = mpcLine("2025 01 01.0000", "C/2030 B2 (Other)");
    other.replace(30, 5, QStringLiteral("x.xxx"));
    files({ broken, mpcLine("2026 01 01.0000", "C/2030 B1 (Good)"), other });
    comet c;
    c.LoadComet("C/2030 B1");
    EXPECT_EQ(c.perihelions, QStringList { "2026/01/01.0000" });
    EXPECT_EQ(c.name, QStringLiteral("C/2030 B1 (Good)"));
}

// Runs the same choice over real catalogue lines. The key keeps the day as the list writes it,
// without adding a zero: 1I gives 2017/09/9.4886.
TEST_F(CometLoad, RealListComets)
{
    QFile real(testData("catalogue/CometEls_epoch2026-01-03.txt"));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    work.write("config-files/Elements.txt", real.readAll());
    const std::tuple<const char*, const char*, const char*> cases[] = {
        { "103P", "2023/10/12.3106", "103P,8.5,8.0,inf,inf" },
        { "C/2012 S1", "2013/11/28.0018", "C/2012 S1,8.5,3.2,inf,inf" },
        { "1I", "2017/09/9.4886", "1I,23.0,2.0,inf,inf" },
        { "73P", "2027/12/20.4620", "73P,11.5,6.0,inf,inf" },
    };
    for (const auto& [destig, key, params] : cases) {
        SCOPED_TRACE(destig);
        comet c;
        c.LoadComet(destig);
        EXPECT_EQ(c.perihelions, QStringList { key });
        EXPECT_EQ(c.magparams, QStringList { params });
        const FoundElements found = c.FindElements(QStringLiteral("2026/01/03.0"));
        EXPECT_EQ(found.perihelion, QString::fromLatin1(key));
        // Columns 0 to 158 make 159 characters. Twelve of them, 90 to 101, are replaced by
        // thirteen, which gives 160.
        EXPECT_EQ(found.elements.size(), 160); // 13 characters over 90-101
    }
}

// Gives each test a comet 103P with returns at 2010/10/28.0 and 2023/10/12.0, whose catalogue
// magnitudes for 2023 are 8.5 and 8.0. Tests that need other files write them and load the comet
// again.
class FindElementsTest : public CometLoad {
protected:
    comet c;
    void load(const QStringList& params)
    {
        // The 2023 return has to be in CometData.dat too. Without it the Elements.txt line would
        // find no return of its year and would be dropped, leaving only 2010.
        files({ mpcLine("2023 10 12.0000", "103P/Hartley", 8.5, 8.0) }, {},
            { mpcLine("2010 10 28.0000", "103P/Hartley"),
                mpcLine("2023 10 12.0000", "103P/Hartley") },
            params);
        c.LoadComet("103P");
    }
};

// The day count is the date minus the perihelion, so it is negative before the perihelion:
// 2023/10/02.0 gives -10 and 2010/11/07.5 gives 10.5. A date before the first return still gets
// the nearest set, and a blank inside the date is tolerated.
TEST_F(FindElementsTest, NearestSetAndSignedDays)
{
    load({});
    const std::tuple<const char*, const char*, double> cases[] = {
        { "2023/10/02.0", "2023/10/12.0000", -10.0 },
        { "2023/10/12.25", "2023/10/12.0000", 0.25 },
        { "2023/ 10/12.25", "2023/10/12.0000", 0.25 },
        { "2010/11/07.5", "2010/10/28.0000", 10.5 },
        { "2000/01/01", "2010/10/28.0000", -3953.0 },
    };
    for (const auto& [date, key, days] : cases) {
        SCOPED_TRACE(date);
        const FoundElements found = c.FindElements(QString::fromLatin1(date));
        EXPECT_EQ(found.perihelion, QString::fromLatin1(key));
        EXPECT_NEAR(found.days, days, 1e-9);
        // Only the first 90 columns are compared, because the magnitude columns after them are
        // rewritten when an entry applies.
        EXPECT_TRUE(found.elements.startsWith(c.elements.value(found.perihelion).left(90)));
    }
}

// The lists of a loaded comet changed afterwards are chosen from as they
// are then: a MagParams.dat entry added or removed, a perihelion dropped.
TEST_F(FindElementsTest, ListsChangedAfterTheLoadAreReadAnew)
{
    load({ "103P,7.5,2.5,-20,5" });
    const QString date = QStringLiteral("2023/10/02.0");
    EXPECT_EQ(c.FindElements(date).elements.mid(90, 6), QStringLiteral("  7.50"));
    // The date lies 10 days before perihelion, inside both -20 to 5 and -15 to 0. The later entry
    // wins, so H0 goes from 7.50 to 6.25.
    c.magparams << QStringLiteral("103P,6.25,2.0,-15,0");
    EXPECT_EQ(c.FindElements(date).elements.mid(90, 6), QStringLiteral("  6.25"));
    // The list keeps its length here and only its text changes, so a choice remembered by the
    // number of entries would still give 6.25.
    c.magparams[1] = QStringLiteral("103P,6.75,2.0,-15,0");
    EXPECT_EQ(c.FindElements(date).elements.mid(90, 6), QStringLiteral("  6.75"));
    // The default entry is made while loading and not by FindElements. With the list empty, the
    // columns stay as they are in the catalogue line.
    c.magparams.clear();
    EXPECT_EQ(
        c.FindElements(date).elements.mid(90, 6), c.elements.value("2023/10/12.0000").mid(90, 6));
    // The copy is taken before the perihelion is dropped and has to keep its own list: it still
    // finds 2023 while the changed comet falls back to 2010.
    const comet copy = c;
    c.perihelions.removeLast();
    EXPECT_EQ(c.FindElements(date).perihelion, QStringLiteral("2010/10/28.0000"));
    EXPECT_EQ(copy.FindElements(date).perihelion, QStringLiteral("2023/10/12.0000"));
}

// Tables choose the sets of a comet for all their dates at once: each
// moment gets what it gets alone, also an invalid one (nothing).
TEST_F(FindElementsTest, SeveralMomentsAsEachAlone)
{
    load({ "103P,7.5,2.5,-20,5" });
    QList<QDateTime> moments;
    // The moments are out of order and belong to different returns, so results have to be matched
    // by position and not by date.
    for (const char* date : { "2023/10/02.0", "2010/11/07.5", "2023/10/12.25", "2000/01/01" })
        moments << timecvt(QString::fromLatin1(date));
    moments << QDateTime();
    const QList<FoundElements> all = c.FindElements(moments);
    ASSERT_EQ(all.size(), moments.size());
    for (qsizetype i = 0; i < moments.size(); ++i) {
        SCOPED_TRACE(i);
        const FoundElements alone = c.FindElements(moments[i]);
        EXPECT_EQ(all[i].elements, alone.elements);
        EXPECT_EQ(all[i].perihelion, alone.perihelion);
        EXPECT_EQ(all[i].days, alone.days);
    }
    EXPECT_EQ(all[0].elements.mid(90, 6), QStringLiteral("  7.50"));
    // The invalid moment keeps its place in the result with empty elements. Leaving it out would
    // shift the results against the moments.
    EXPECT_TRUE(all.last().elements.isEmpty());
}

// 2020/01/06.0 is 5 days from both perihelions. The file lists the later one first, so the answer
// does not come from the order of its lines.
TEST_F(FindElementsTest, EquallyNearPerihelionsGiveTheEarlier)
{
    files({}, {},
        { mpcLine("2020 01 11.0000", "999P/Twin"), mpcLine("2020 01 01.0000", "999P/Twin") });
    c.LoadComet("999P");
    const FoundElements found = c.FindElements("2020/01/06.0");
    EXPECT_EQ(found.perihelion, QStringLiteral("2020/01/01.0000"));
    EXPECT_DOUBLE_EQ(found.days, 5.0);
}

// The range -10 to 20 around 2023/10/12.0 runs from 10/02.0 to 11/01.0. A date 0.1 day outside
// still gets the entry. At 0.2 day after the last day it no longer does, so the upper end of the
// margin is not included.
TEST_F(FindElementsTest, RangeMarginOfATenthAndTwoTenthsOfADay)
{
    load({ "103P,9.0,3.0,-10,20" });
    const std::tuple<const char*, const char*, bool> cases[] = {
        { "0.1 day after the last day", "2023/11/01.1", true },
        { "0.2 day after the last day", "2023/11/01.2", false },
        { "on the last day", "2023/11/01.0", true },
        { "0.1 day before the first day", "2023/10/01.9", true },
        { "0.3 day before the first day", "2023/10/01.7", false },
    };
    for (const auto& [label, date, applies] : cases) {
        SCOPED_TRACE(label);
        const FoundElements found = c.FindElements(QString::fromLatin1(date));
        // An applied entry writes 13 characters and leaves a blank at column 102. Without one the
        // text is unchanged, and column 102 holds the first character of the name, the 1 of 103P.
        EXPECT_EQ(found.elements.mid(90, 13),
            applies ? QStringLiteral("  9.00  3.00 ")
                    : c.elements.value(found.perihelion).mid(90, 12) + u'1');
    }
}

struct MarginCase {
    const char* label;
    // One line of MagParams.dat: designation, H0, slope, then the first and last day relative to
    // perihelion.
    const char* params;
    const char* date; // perihelion 2023/10/12.0
    bool applies;
};

// Limits whose sum with 0.2 is not exact in binary arithmetic (0.1 + 0.2,
// 1.1 - 0.2): the margin still starts exactly 0.2 day before the first day
// and ends exactly 0.2 day after the last day.
TEST_F(FindElementsTest, MarginIsExactForDecimalLimits)
{
    // The lower end is included and the upper end is not. With last day 0.1 the limit is day 0.3,
    // but 0.1 + 0.2 in doubles comes out slightly above 0.3 and would let that day in. With first
    // day 1.1 the limit is 0.9, and 1.1 - 0.2 comes out slightly above it and would shut that day
    // out.
    const MarginCase cases[] = {
        { "last 0.1: 0.1 day after", "103P,9.0,3.0,-5,0.1", "2023/10/12.2", true },
        { "last 0.1: 0.2 day after", "103P,9.0,3.0,-5,0.1", "2023/10/12.3", false },
        { "last -0.3: 0.2 day after", "103P,9.0,3.0,-5,-0.3", "2023/10/11.9", false },
        { "last 2.1: 0.2 day after", "103P,9.0,3.0,-5,2.1", "2023/10/14.3", false },
        { "last 2.1: 0.1 day after", "103P,9.0,3.0,-5,2.1", "2023/10/14.2", true },
        { "first 1.1: 0.2 day before", "103P,9.0,3.0,1.1,5", "2023/10/12.9", true },
        { "first 1.1: 0.3 day before", "103P,9.0,3.0,1.1,5", "2023/10/12.8", false },
        { "first -0.7: 0.2 day before", "103P,9.0,3.0,-0.7,5", "2023/10/11.1", true },
        { "first -0.7: 0.3 day before", "103P,9.0,3.0,-0.7,5", "2023/10/11.0", false },
    };
    for (const MarginCase& m : cases) {
        SCOPED_TRACE(m.label);
        load({ QString::fromLatin1(m.params) });
        const FoundElements found = c.FindElements(QString::fromLatin1(m.date));
        ASSERT_EQ(found.perihelion, QStringLiteral("2023/10/12.0000"));
        // The catalogue H0 of this return is 8.5, so 9.00 in the columns can only come from the
        // entry.
        EXPECT_EQ(found.elements.mid(90, 6) == QStringLiteral("  9.00"), m.applies);
    }
}

TEST_F(FindElementsTest, SeveralMatchesWriteTheColumnsOnce)
{
    // A name filling the whole name field survives any number of matching
    // entries: the text grows by one character, not one per match.
    const QString longName = QStringLiteral("103P/Hartley ") + QString(43, u'x');
    // All three entries cover 2023/10/20, which is 8 days after perihelion, and the last one
    // supplies the values.
    files({ mpcLine("2023 10 12.0000", longName, 8.5, 8.0) }, {}, {},
        { "103P,9.0,3.0,inf,inf", "103P,8.0,2.0,-100,100", "103P,7.5,2.5,-50,50" });
    c.LoadComet("103P");
    const FoundElements found = c.FindElements("2023/10/20");
    EXPECT_EQ(found.elements.size(), 160);
    EXPECT_EQ(found.elements.mid(90, 13), QStringLiteral("  7.50  2.50 "));
    ephem e;
    e.readdb(found.elements);
    EXPECT_DOUBLE_EQ(e.h0, 7.5);
    EXPECT_EQ(e.name, longName);
}

// Two entries at the end of the list cannot be used, one with a word for H0 and one with too few
// fields. They are passed over and do not win as last match. The date in 2030 is far beyond 100
// days, so only the infinite range fits; 2023/12/01 is day 50 and takes the later entry.
TEST_F(FindElementsTest, InfiniteRangeAppliesEverywhereAndLastMatchWins)
{
    load({ "103P,9.0,3.0,inf,inf", "103P,7.25,2.5,-100,100", "103P,bad,2.5,inf,inf", "103P,6.0" });
    EXPECT_EQ(c.FindElements("2030/01/01").elements.mid(90, 13), QStringLiteral("  9.00  3.00 "));
    EXPECT_EQ(c.FindElements("2023/12/01").elements.mid(90, 13), QStringLiteral("  7.25  2.50 "));
}

// An applied entry moves the name from column 102 to 103. The reader of element lines must still
// find the name, the magnitudes and the perihelion date in the changed text.
TEST_F(FindElementsTest, ChangedTextReadsBackThroughReaddb)
{
    load({ "103P,9.0,3.0,inf,inf", "103P,7.25,2.5,-100,100" });
    const FoundElements found = c.FindElements("2023/12/01");
    EXPECT_EQ(found.elements.mid(103).trimmed(), QStringLiteral("103P/Hartley"));
    ephem e;
    e.readdb(found.elements);
    EXPECT_DOUBLE_EQ(e.h0, 7.25);
    EXPECT_DOUBLE_EQ(e.n, 2.5);
    EXPECT_EQ(e.name, QStringLiteral("103P/Hartley"));
    EXPECT_EQ(e.tyear, 2023);
    EXPECT_DOUBLE_EQ(e.tday, 12.0);
}

// The default entry repeats the numbers of the catalogue line, so applying it changes only their
// layout, to two decimals.
TEST_F(FindElementsTest, DefaultEntryKeepsTheCatalogueValues)
{
    files({ mpcLine("2023 10 12.0000", "103P/Hartley", 10.5, 4.0) });
    c.LoadComet("103P");
    ASSERT_EQ(c.magparams, QStringList { "103P,10.5,4.0,inf,inf" });
    EXPECT_EQ(c.FindElements("2024/01/01").elements.mid(90, 13), QStringLiteral(" 10.50  4.00 "));
}

// A comet without any set is no error: the result has empty texts, which callers can test for.
TEST_F(FindElementsTest, NoSetGivesAnEmptyResult)
{
    files({});
    c.LoadComet("103P");
    const FoundElements found = c.FindElements("2024/01/01");
    EXPECT_TRUE(found.elements.isEmpty());
    EXPECT_TRUE(found.perihelion.isEmpty());
}

} // namespace
