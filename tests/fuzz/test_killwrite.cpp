// Kill-during-write: every path that rewrites a file the observer cannot
// lose runs in a child process that is killed (SIGKILL, as a crash or a
// power cut ends it) at a spread of moments while it writes. Afterwards the
// file must hold exactly the old or exactly the new content, and nothing may
// be left beside it that the program would read as data.
#include "catalogue/cataloguefiles.h"
#include "catalogue/customelements.h"
#include "common/textfile.h"
#include "config/configfiles.h"
#include "config/settingsfile.h"
#include "killharness.h"
#include "observation/personalfile.h"
#include "records/obsdownload.h"
#include "records/obsfiles.h"
#include "support/workdir.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using killharness::Clock;
using killharness::RunAndKill;

constexpr int kKills = 200; // kills that land before the child ends, per path

void putBytes(const QString& path, const QByteArray& data)
{
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(data), data.size());
}

QByteArray repeated(const QString& relative, int times)
{
    const QByteArray piece = FileBytes(testData(relative));
    EXPECT_FALSE(piece.isEmpty()) << qPrintable(relative);
    return piece.repeated(times);
}

// One rewrite path: the file it rewrites, what it finds there before (and
// any other file it reads), and the rewrite itself.
struct RewritePath {
    const char* name;
    QString file;
    std::function<void()> prepare;
    std::function<bool()> rewrite;
    // A backup the rewrite keeps beside the file first: whenever it is
    // there it must hold the old content whole.
    QString backup = {};
};

// Names in the folder of `file`.
QSet<QString> folderEntries(const QString& file)
{
    const QDir dir(file.section(u'/', 0, -2));
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    return QSet<QString>(names.begin(), names.end());
}

// A file the program could take for one of its own: the name of a file it
// reads, or one of the endings of its data files.
bool looksLikeData(const QString& name)
{
    for (const char* end : { ".dat", ".txt", ".fits", ".fit", ".png" })
        if (name.endsWith(QLatin1String(end)))
            return true;
    return false;
}

class KillDuringWrite : public testing::TestWithParam<RewritePath> { };

TEST_P(KillDuringWrite, LeavesOldOrNewContent)
{
    const RewritePath& path = GetParam();
    TempWorkDir work;
    QDir().mkpath("config-files");
    QDir().mkpath("comet-data");

    path.prepare();
    const QByteArray oldContent = FileBytes(path.file);
    const QSet<QString> oldEntries = folderEntries(path.file);
    bool failed = false;
    // The new content and the time a whole rewrite takes in a child.
    Clock::duration whole {};
    for (int i = 0; i < 3; ++i) {
        path.prepare();
        const Clock::time_point start = Clock::now();
        RunAndKill(path.rewrite, Clock::duration(-1), &failed);
        whole = std::max(whole, Clock::now() - start);
    }
    ASSERT_FALSE(failed) << path.name << ": the rewrite failed";
    const QByteArray newContent = FileBytes(path.file);
    ASSERT_NE(oldContent, newContent) << path.name << ": the rewrite changes nothing";

    if (!path.backup.isEmpty()) {
        ASSERT_EQ(FileBytes(path.backup), oldContent) << path.name << ": no backup of the old file";
        QFile::remove(path.backup);
    }
    int kills = 0, leftOld = 0, leftNew = 0, attempts = 0;
    QStringList strays;
    while (kills < kKills && attempts < 20 * kKills) {
        path.prepare();
        if (!path.backup.isEmpty())
            QFile::remove(path.backup);
        // Moments spread over the whole rewrite and a little past it.
        const auto delay = whole * ((attempts * 37) % 220) / 200;
        ++attempts;
        const bool killed = RunAndKill(path.rewrite, delay, &failed);
        const QByteArray now = FileBytes(path.file);
        ASSERT_TRUE(now == oldContent || now == newContent)
            << path.name << ": killed after "
            << std::chrono::duration<double, std::micro>(delay).count() << " us the file holds "
            << now.size() << " bytes, neither the old " << oldContent.size() << " nor the new "
            << newContent.size();
        if (!path.backup.isEmpty() && QFile::exists(path.backup)) {
            ASSERT_EQ(FileBytes(path.backup), oldContent)
                << path.name << ": killed after "
                << std::chrono::duration<double, std::micro>(delay).count()
                << " us the backup is torn";
        }
        QSet<QString> beside = folderEntries(path.file) - oldEntries;
        if (!path.backup.isEmpty())
            beside.remove(path.backup.section(u'/', -1));
        for (const QString& name : beside) {
            EXPECT_FALSE(looksLikeData(name)) << path.name << ": left " << qPrintable(name);
            strays << name;
            QFile::remove(path.file.section(u'/', 0, -2) + u'/' + name);
        }
        if (!killed)
            continue;
        ++kills;
        (now == oldContent ? leftOld : leftNew)++;
    }
    EXPECT_FALSE(failed) << path.name << ": a rewrite that was not killed failed";
    EXPECT_GE(kills, kKills) << path.name << ": the rewrite ended before the kill too often";
    std::printf("%s: %d kills in %d runs (%d left the old content, %d the new); left beside "
                "it: %s\n",
        path.name, kills, attempts, leftOld, leftNew,
        strays.isEmpty() ? "nothing" : qPrintable(strays.join(u' ')));
}

// Custom element lines with distinct names, as the add-comet dialog writes
// them.
QByteArray customLines(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += QStringLiteral(
            "              2023 10 22.5281  0.3395890  0.8469410 187.28790 334.01850  "
            "11.33680  20240104  11.5  6.0  C/2023 A%1 (Test)\n")
                   .arg(i)
                   .toUtf8();
    return out;
}

QStringList cobsLines()
{
    return SplitLines(QString::fromUtf8(FileBytes(testData("services/obs_list_C2020F3.icq"))));
}

RecordList telescopes(int count, const QString& tag)
{
    RecordList records;
    for (int i = 0; i < count; ++i)
        records << QStringList { tag + QString::number(i), "L", "200", "5.0", "1200", "0.5" };
    return records;
}

const RewritePath kPaths[] = {
    { "settings_dat", "./config-files/settings.dat",
        [] { putBytes(kSettingsPath, QByteArray("BOR;Jan;Novak\n").repeated(8000)); },
        [] {
            const QStringList wide(800, QStringLiteral("a value of the selection"));
            return SettingsUpdate({ wide, wide, wide, wide, wide, wide });
        } },
    { "settings_dat_head", "./config-files/settings.dat",
        [] { putBytes(kSettingsPath, QByteArray("BOR;Jan;Novak\n").repeated(8000)); },
        [] {
            return SettingsWriteHead({ "XYZ", "Eva", "Novak" }, NewFileDefaults());
        } },
    { "telescope_dat", "./config-files/telescope.dat",
        [] { ASSERT_TRUE(doWrite("telescope", telescopes(4000, "old"))); },
        [] { return doWrite("telescope", telescopes(6000, "new")); } },
    { "CustomElements_dat", "./config-files/CustomElements.dat",
        [] { putBytes(kCustomElementsPath, customLines(1500)); },
        [] {
            QString error;
            return SaveCustomLine(
                QString::fromUtf8(customLines(1)).chopped(1).replace("A0 (Test)", "B1 (New)"),
                &error);
        } },
    // The element update and the comet data download replace their files
    // with the body received, as one writeFileAtomic.
    { "Elements_txt", "./config-files/Elements.txt",
        [] { putBytes(kElementsPath, repeated("catalogue/CometEls_epoch2024-01-04.txt", 1)); },
        [] {
            return writeFileAtomic(
                kElementsPath, repeated("catalogue/CometEls_epoch2026-01-03.txt", 1));
        } },
    { "MagParams_dat", "./config-files/MagParams.dat",
        [] { putBytes(kMagParamsPath, QByteArray("2P,11.5,6.0,inf,inf\n").repeated(8000)); },
        [] {
            return writeTextAtomic(
                kMagParamsPath, QStringLiteral("2P,11.0,5.5,inf,inf\n").repeated(9000));
        } },
    // updatecobs writes the recent-observations file as one writeTextAtomic.
    { "comet_cobs_txt", "./config-files/comet-cobs.txt",
        [] {
            putBytes(kRecentCobsPath, QByteArray("C/2020 F3,2020/07/10.45,1.5\n").repeated(6000));
        },
        [] {
            return writeTextAtomic(
                kRecentCobsPath, QStringLiteral("2P,2024/01/01.25,9.5\n").repeated(8000));
        } },
    // Half of a COBS answer stored, the whole answer merged into it.
    { "local_observation_file", "./comet-data/C2020F3.dat",
        [] {
            const QStringList lines = cobsLines();
            putBytes(
                cfile("C/2020 F3"), (lines.mid(0, lines.size() / 2).join(u'\n') + u'\n').toUtf8());
        },
        [] { return MergeObservations("C/2020 F3", cobsLines(), false).written; } },
    // The personal observation file: the output dialog's "Append ICQ code"
    // appends one record through AppendPersonal.
    { "personal_file_append", "./BOR.txt",
        [] {
            putBytes("./BOR.txt", repeated("records/C1995O1_HaleBopp_ICQ_GreeneWithBiver.txt", 1));
        },
        [] {
            return AppendPersonal(QStringLiteral("BOR"),
                QStringLiteral(
                    "   2020F3  2020 07 10.45 !B  1.5 AU  5.0B    20 > 4   S8 > 1.0    0 "
                    "ICQ XX BOR  ;Comet Alt.:35.3\n"))
                .ok();
        } },
    // The same record after a file whose last line has no line break.
    { "personal_file_append_own_line", "./BOR.txt",
        [] {
            putBytes("./BOR.txt",
                repeated("records/C1995O1_HaleBopp_ICQ_GreeneWithBiver.txt", 1).trimmed());
        },
        [] {
            return AppendPersonal(QStringLiteral("BOR"),
                QStringLiteral(
                    "   2020F3  2020 07 10.45 !B  1.5 AU  5.0B    20 > 4   S8 > 1.0    0 "
                    "ICQ XX BOR  ;Comet Alt.:35.3\n"))
                .ok();
        } },
    // A merge that replaces stored lines keeps the old file as a backup
    // first, then rewrites the local file.
    { "local_observation_file_with_backup", "./comet-data/C2020F3.dat",
        [] {
            QStringList lines = cobsLines();
            for (QString& line : lines)
                if (HasMagnitude(line))
                    line.replace(28, 4, QStringLiteral("15.0"));
            putBytes(cfile("C/2020 F3"), (lines.join(u'\n') + u'\n').toUtf8());
        },
        [] {
            const MergeResult merged = MergeObservations("C/2020 F3", cobsLines(), false);
            return merged.written && merged.replaced > 0;
        },
        "./comet-data/C2020F3.dat.bak" },
};

INSTANTIATE_TEST_SUITE_P(RewritePaths, KillDuringWrite, testing::ValuesIn(kPaths),
    [](const testing::TestParamInfo<RewritePath>& info) { return std::string(info.param.name); });

} // namespace
