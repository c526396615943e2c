// Kill during a journal write: a child process writes one entry to a
// journal of twenty and is killed (SIGKILL) at a spread of moments from
// opening the file to the end of the commit. Afterwards the journal opens
// sound, holding either the twenty entries or the twenty and the new one,
// whole.
#include "journal/journal.h"
#include "killharness.h"
#include "support/workdir.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

using killharness::Clock;

// Builds a journal of twenty entries once, keeps its bytes, and puts them back before each run.
// Three runs without a kill measure how long the write takes, and that time sets the range of
// delays for the killed runs. After each run the parent opens the journal itself and checks the
// count and the entries. The loop ends at kKills kills or after 20 * kKills attempts.
constexpr int kKills = 200;

// The number i goes into m1 and icq, so the icq text tells entries apart; the stars and growth
// points are the same for each i.
JournalEntry entry(int i)
{
    JournalEntry e;
    e.kind = kKindCcd;
    e.program = QStringLiteral("test");
    e.written = QStringLiteral("2026-01-01T00:00:00Z");
    e.comet = QStringLiteral("2P");
    e.date = QStringLiteral("2024/09/15");
    e.time = QStringLiteral("00:10");
    e.m1 = 10.0 + i;
    e.icq = QStringLiteral("record %1\n").arg(i);
    e.comment = QString(2000, QLatin1Char('x')); // spans pages
    for (int k = 0; k < 20; ++k) {
        JournalStar s;
        s.ref.flag = k == 0 ? QStringLiteral("c") : QStringLiteral("o");
        s.ref.value = -9.0 - k;
        s.ref.mag = 12.0 + k;
        s.ref.alt = QStringLiteral("30");
        e.stars << s;
    }
    for (int r = 4; r < 200; r += 2)
        e.growth[r] = GrowthPoint { 14.0 - 0.001 * r, false };
    return e;
}

void putBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
        std::abort();
}

} // namespace

TEST(KillDuringJournalWrite, LeavesTheEntryWholeOrAbsent)
{
    TempWorkDir work;
    const QString path = QStringLiteral("comet-data/journal.sqlite");
    {
        Journal journal;
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(journal.write(entry(i))) << qPrintable(journal.error());
    }
    // The database file alone is copied below, so no content may still sit in a write-ahead log.
    ASSERT_FALSE(QFile::exists(path + "-wal"));
    const QByteArray base = FileBytes(path);
    // A log left by a killed run belongs to that run's database and must go before the old bytes
    // return.
    const auto prepare = [&] {
        QFile::remove(path + "-wal");
        QFile::remove(path + "-shm");
        putBytes(path, base);
    };
    const JournalEntry added = entry(20);
    // Opens its own Journal in the child, as an SQLite connection must not be carried across a
    // fork.
    const std::function<bool()> write = [&] {
        Journal journal;
        return journal.write(added).has_value();
    };

    bool failed = false;
    Clock::duration whole {};
    for (int i = 0; i < 3; ++i) {
        prepare();
        const Clock::time_point start = Clock::now();
        killharness::RunAndKill(write, Clock::duration(-1), &failed);
        whole = std::max(whole, Clock::now() - start);
    }
    ASSERT_FALSE(failed) << "the write failed without a kill";

    int kills = 0, without = 0, with = 0, attempts = 0;
    while (kills < kKills && attempts < 20 * kKills) {
        prepare();
        // Steps of 37 modulo 220 visit each of the 220 delays once before repeating, from 0 to
        // 1.095 times the measured time: attempt 1 waits 0.185 of it, attempt 6 only 0.01.
        const auto delay = whole * ((attempts * 37) % 220) / 200;
        ++attempts;
        const bool killed = killharness::RunAndKill(write, delay, &failed);
        Journal journal;
        ASSERT_TRUE(journal.open())
            << "killed after " << std::chrono::duration<double, std::micro>(delay).count()
            << " us: " << qPrintable(journal.error());
        const int count = journal.count();
        ASSERT_TRUE(count == 20 || count == 21) << count;
        if (count == 21) {
            const auto back = journal.read(21);
            ASSERT_TRUE(back);
            ASSERT_EQ(back->icq, added.icq);
            ASSERT_EQ(back->stars.size(), added.stars.size());
            ASSERT_EQ(back->growth.size(), added.growth.size());
        }
        // Entries are read by numbers from 1 but built from 0, so number 20 holds entry(19), the
        // last of the old ones.
        ASSERT_EQ(journal.read(20)->icq, entry(19).icq);
        // A run that finished before its kill has been checked too, but does not count towards
        // kKills.
        if (!killed)
            continue;
        ++kills;
        (count == 20 ? without : with)++;
    }
    EXPECT_FALSE(failed) << "a write that was not killed failed";
    EXPECT_GE(kills, kKills) << "the write ended before the kill too often";
    std::printf("journal write: %d kills in %d runs (%d without the entry, %d with it)\n", kills,
        attempts, without, with);
}
