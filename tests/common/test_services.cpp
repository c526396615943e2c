// The services file: base addresses of the outside services and the time-out.
#include "common/services.h"
#include "support/workdir.h"

#include <gtest/gtest.h>

namespace {

TEST(Services, DefaultsAreTheHttpsServicesWhenTheFileIsMissing)
{
    // Nothing is written into the folder, so the values can only come from the defaults.
    TempWorkDir work;
    const Services s = LoadServices();
    EXPECT_EQ(s.mpc, "https://www.minorplanetcenter.net");
    EXPECT_EQ(s.cobs, "https://cobs.si");
    EXPECT_EQ(s.vizier, "https://vizier.cds.unistra.fr");
    EXPECT_EQ(s.data, "https://data.olvek.invalid");
    EXPECT_EQ(s.timeoutSeconds, 30);
}

TEST(Services, EnsureWritesTheDefaultsOnceAndKeepsAnEditedFile)
{
    TempWorkDir work;
    ASSERT_TRUE(EnsureServicesFile());
    // The text on disk is compared first and then read back through LoadServices, which keeps the
    // default text and the default values from drifting apart.
    EXPECT_EQ(QString::fromUtf8(work.read("config-files/services.dat")), DefaultServicesText());
    const Services read = LoadServices();
    const Services defaults = DefaultServices();
    EXPECT_EQ(read.mpc, defaults.mpc);
    EXPECT_EQ(read.cobs, defaults.cobs);
    EXPECT_EQ(read.vizier, defaults.vizier);
    EXPECT_EQ(read.data, defaults.data);
    EXPECT_EQ(read.timeoutSeconds, defaults.timeoutSeconds);

    // The edited file holds a single key. The second call has to succeed without adding the
    // missing keys or touching the bytes.
    work.write("config-files/services.dat", "data=https://mirror.example.org\n");
    ASSERT_TRUE(EnsureServicesFile());
    EXPECT_EQ(work.read("config-files/services.dat"), "data=https://mirror.example.org\n");
}

// One services file and what is read from it. There is no column for the COBS address, as no row
// sets it.
struct LineCase {
    const char* name;
    const char* content;
    const char* mpc;
    const char* data;
    int timeout;
};

class ServicesLines : public ::testing::TestWithParam<LineCase> { };

TEST_P(ServicesLines, AreReadWithDefaultsForAnythingUnusable)
{
    const LineCase& c = GetParam();
    TempWorkDir work;
    work.write("config-files/services.dat", c.content);
    const Services s = LoadServices();
    EXPECT_EQ(s.mpc, c.mpc);
    EXPECT_EQ(s.data, c.data);
    EXPECT_EQ(s.timeoutSeconds, c.timeout);
    // No row has a cobs line, so another value here would mean that a line for one key had reached
    // a different one.
    EXPECT_EQ(s.cobs, "https://cobs.si");
}

INSTANTIATE_TEST_SUITE_P(Files, ServicesLines,
    ::testing::Values(
        LineCase { "AllKeys",
            "mpc=http://127.0.0.1:8080\r\ndata = https://olvek.example.net/ \r\ntimeout=5\r\n",
            "http://127.0.0.1:8080", "https://olvek.example.net", 5 },
        LineCase { "CommentsAndUnknownKeys", "# note\nfoo=bar\nnoequals\n=x\ntimeout=12\n",
            "https://www.minorplanetcenter.net", "https://data.olvek.invalid", 12 },
        LineCase { "NotAnHttpAddress", "mpc=file:///etc\ndata=ftp://x.org\n",
            "https://www.minorplanetcenter.net", "https://data.olvek.invalid", 30 },
        LineCase { "AddressWithQueryOrUser", "mpc=https://a.org/?q=1\ndata=https://u:p@b.org\n",
            "https://www.minorplanetcenter.net", "https://data.olvek.invalid", 30 },
        LineCase { "BadTimeOuts", "timeout=0\ntimeout=-3\ntimeout=abc\ntimeout=99999\n",
            "https://www.minorplanetcenter.net", "https://data.olvek.invalid", 30 },
        LineCase { "EmptyAddress", "mpc=\n", "https://www.minorplanetcenter.net",
            "https://data.olvek.invalid", 30 }),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

} // namespace
