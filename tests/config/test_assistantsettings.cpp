// The pick count of the comparison-star assistant in assistant.dat: the
// default without a file, the stored value, unusable values, and a write
// that keeps the other lines and leaves settings.dat alone.
#include "config/assistantsettings.h"
#include "support/workdir.h"

#include <gtest/gtest.h>

TEST(AssistantSettings, PickCountFromTheFile)
{
    TempWorkDir work;
    EXPECT_EQ(SuggestPickCount(), 5); // no file
    const std::pair<const char*, int> cases[] = {
        { "pick=7\n", 7 },
        { "# comment\n pick = 3 \nother=1\n", 3 },
        { "pick=0\n", 5 },
        { "pick=21\n", 5 },
        { "pick=four\n", 5 },
        { "#pick=9\n", 5 },
        { "pick=2\npick=8\n", 8 },
        { "", 5 },
    };
    for (const auto& [text, count] : cases) {
        work.write("config-files/assistant.dat", text);
        EXPECT_EQ(SuggestPickCount(), count) << text;
    }
}

TEST(AssistantSettings, WriteKeepsOtherLines)
{
    TempWorkDir work;
    const QByteArray settings = "NOV01;Ivan;Novak\n5;2;1;60000;3;2;7;100;0;0;0;0;0\n";
    work.write("config-files/settings.dat", settings);
    ASSERT_TRUE(SetSuggestPickCount(4));
    EXPECT_EQ(SuggestPickCount(), 4);
    EXPECT_TRUE(work.read("config-files/assistant.dat").startsWith("# "));
    work.write("config-files/assistant.dat", "# mine\nother=1\npick=9\n");
    ASSERT_TRUE(SetSuggestPickCount(30)); // held to 20
    EXPECT_EQ(work.read("config-files/assistant.dat"), "# mine\nother=1\npick=20\n");
    EXPECT_EQ(work.read("config-files/settings.dat"), settings);
}
