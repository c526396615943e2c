// The filter-to-method table magmethods.dat.
#include "config/configfiles.h"
#include "config/reftables.h"
#include "support/workdir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Returns the bytes a first start writes, so the test below checks the shipped table and not a
// copy typed into the test.
QByteArray defaultFile()
{
    QFile file(testData("config/first-start/magmethods.dat"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

TEST(MagMethods, DefaultFileCoversEveryFilter)
{
    struct Row {
        const char* filter;
        const char* method;
        const char* catalogue;
    };
    // The catalogue is not derived from the filter name alone: C and V share AQ, while the other
    // six filters have one each.
    const Row rows[] = {
        { "C", "C", "AQ" },
        { "g'", "x", "Ag" },
        { "r'", "y", "Ar" },
        { "i'", "z", "Ai" },
        { "B", "D", "AB" },
        { "V", "J", "AQ" },
        { "R", "k", "AR" },
        { "I", "H", "AI" },
    };
    TempWorkDir work;
    work.write("config-files/magmethods.dat", defaultFile());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.filter);
        const std::optional<MagMethod> found = MagMethods(row.filter);
        // Reading an empty optional is undefined, so a filter without an entry ends the test here.
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->method, QString(row.method));
        EXPECT_EQ(found->catalogue, QString(row.catalogue));
    }
    // Every filter the CCD workspace offers is in the new file.
    for (const auto& [label, index] : Filters())
        EXPECT_TRUE(MagMethods(FilterName(label)).has_value()) << label.toStdString();
}

TEST(MagMethods, EditedFiles)
{
    struct Row {
        const char* name;
        QByteArray file;
        const char* filter;
        std::optional<std::pair<QString, QString>> result;
    };
    // A line has the form label:filter,method,catalogue. It is split at the colons and the second
    // piece must have exactly three fields: "a:V,J,AQ:comment" gives the piece "V,J,AQ", so the
    // comment does not end up in the catalogue. Lines of another shape are passed over without an
    // error, and of two lines for V the last one counts, which gives v and XX.
    const Row rows[] = {
        { "later line replaces an earlier one", "a:V,J,AQ\nb:V,v,XX\n", "V",
            std::pair<QString, QString> { "v", "XX" } },
        { "piece ends at the next colon", "a:V,J,AQ:comment\n", "V",
            std::pair<QString, QString> { "J", "AQ" } },
        { "carriage return removed", "a:V,J,AQ\r\n", "V",
            std::pair<QString, QString> { "J", "AQ" } },
        { "line with two fields skipped", "a:V,J\n", "V", std::nullopt },
        { "line with four fields skipped", "a:V,J,AQ,x\n", "V", std::nullopt },
        { "line without colon skipped", "V,J,AQ\n", "V", std::nullopt },
        { "filter missing", "a:V,J,AQ\n", "R", std::nullopt },
        { "names compared exactly", "a:V,J,AQ\n", "v", std::nullopt },
        { "empty file", "", "V", std::nullopt },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempWorkDir work;
        work.write("config-files/magmethods.dat", row.file);
        const std::optional<MagMethod> found = MagMethods(row.filter);
        // Comparing presence first means that a found value implies an expected one, so row.result
        // can be read inside the block below.
        ASSERT_EQ(found.has_value(), row.result.has_value());
        if (found) {
            EXPECT_EQ(found->method, row.result->first);
            EXPECT_EQ(found->catalogue, row.result->second);
        }
    }
}

// The file is rewritten between calls with another method for the same filter. A result kept from
// the first read would still give J at the end and fail the test. The call before the first write
// shows that a missing file gives no result.
TEST(MagMethods, ReadAfreshAtEachCall)
{
    TempWorkDir work;
    EXPECT_FALSE(MagMethods("V").has_value()); // no file
    work.write("config-files/magmethods.dat", "a:V,J,AQ\n");
    EXPECT_EQ(MagMethods("V")->method, QString("J"));
    work.write("config-files/magmethods.dat", "a:V,v,AQ\n");
    EXPECT_EQ(MagMethods("V")->method, QString("v"));
}
