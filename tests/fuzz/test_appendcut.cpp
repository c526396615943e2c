// An append cut short (here by the file-size limit, as a full disk cuts it)
// leaves the personal observation file as it was, never with part of the
// record line at its end: appendText, and AppendPersonal, which "Append ICQ
// code" calls.
#include "common/textfile.h"
#include "observation/personalfile.h"
#include "support/workdir.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Fills a file to just under 4096 bytes, lowers the file-size limit of the process to 4096 and
// lets each append path try to add 336 bytes. The path must report failure and the file must read
// back byte for byte as before. Two plain tests then cover appends that succeed.
struct AppendPath {
    const char* name;
    QByteArray old; // the file before
    std::function<bool(const QString& line)> append;
};

void PrintTo(const AppendPath& path, std::ostream* out)
{
    *out << path.name;
}

class AppendCut : public testing::TestWithParam<AppendPath> { };

TEST_P(AppendCut, CutShortKeepsTheOldContentWithoutPartOfTheLine)
{
    const AppendPath& path = GetParam();
    TempWorkDir dir;
    dir.write("BOR.txt", path.old);
    const QString line = QStringLiteral("   2P      2024 01 01.25 !B  9.5 AU  5.0B\n").repeated(8);
    ASSERT_LT(path.old.size(), 4096);
    // 3780 old bytes and 8 lines of 42 make 4116: the first 316 new bytes would fit and the last
    // 20 would not, so a partial write is possible.
    ASSERT_GT(path.old.size() + line.size(), 4096);

    struct rlimit saved { };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ ends the process by default; when it is ignored, the write past the limit returns an
    // error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool appended = path.append(line);
    // Restored before the checks because the limit holds for the whole process, not just for this
    // file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(appended);
    EXPECT_EQ(dir.read("BOR.txt"), path.old);
}

const QByteArray kRecords = QByteArray("   2020F3  2020 07 10.45 !B  1.5 AU  5.0B\n").repeated(90);

INSTANTIATE_TEST_SUITE_P(Paths, AppendCut,
    testing::Values(AppendPath { "append_text", kRecords,
                        [](const QString& line) { return appendText("BOR.txt", line); } },
        AppendPath { "append_personal", kRecords,
            [](const QString& line) { return AppendPersonal("BOR", line).ok(); } },
        AppendPath { "append_personal_after_a_line_without_break", kRecords.chopped(1),
            [](const QString& line) { return AppendPersonal("BOR", line).ok(); } }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST(AppendText, AddsToTheEndAndCreatesAMissingFile)
{
    TempWorkDir dir;
    ASSERT_TRUE(appendText("BOR.txt", "one\n"));
    ASSERT_TRUE(appendText("BOR.txt", "two\n"));
    EXPECT_EQ(dir.read("BOR.txt"), "one\ntwo\n");
}

// The second call supplies the break missing after "one"; "two" already ends with a break, so no
// blank line comes before "three".
TEST(AppendLine, StartsTheTextOnALineOfItsOwn)
{
    TempWorkDir dir;
    ASSERT_TRUE(appendLine("BOR.txt", "one"));
    ASSERT_TRUE(appendLine("BOR.txt", "two\n"));
    ASSERT_TRUE(appendLine("BOR.txt", "three\n"));
    EXPECT_EQ(dir.read("BOR.txt"), "one\ntwo\nthree\n");
}
