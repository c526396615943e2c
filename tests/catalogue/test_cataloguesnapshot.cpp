// The catalogue read once (CatalogueSnapshot) chooses exactly what the
// lookups that read the files at each call choose.
#include "catalogue/cataloguesnapshot.h"
#include "catalogue/comet.h"
#include "catalogue/designation.h"
#include "cataloguelines.h"
#include "support/workdir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray joined(const QStringList& lines)
{
    return (lines.join(u'\n') + u'\n').toUtf8();
}

QStringList realList()
{
    QFile file(testData("catalogue/CometEls_epoch2026-01-03.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    lines.removeAll(QString());
    return lines;
}

void expectSameComet(const comet& a, const comet& b)
{
    EXPECT_EQ(a.typ, b.typ);
    EXPECT_EQ(a.destig, b.destig);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.elements, b.elements);
    EXPECT_EQ(a.perihelions, b.perihelions);
    EXPECT_EQ(a.magparams, b.magparams);
}

// The real element list with earlier returns in CometData.dat (one of them
// in the year of the current return, one broken line), custom sets that
// replace or add returns, a comet known only from CometData.dat and
// MagParams.dat ranges for a designation and for one it is a prefix of.
TEST(CatalogueSnapshot, ChoosesAsTheFileLookupsForEveryComet)
{
    TempWorkDir work;
    const QStringList real = realList();
    work.write("config-files/Elements.txt", joined(real));
    work.write("config-files/CometData.dat",
        joined({ mpcLine("2019 03 15.1000", "73P/Schwassmann-Wachmann"),
            mpcLine("2025 08 01.0000", "73P/Schwassmann-Wachmann"),
            mpcLine("2010 03 15.1000", "2P/Encke"), QStringLiteral("broken 2P/Encke line"),
            mpcLine("2001 01 01.0000", "999P/OnlyHere") }));
    work.write("config-files/CustomElements.dat",
        joined({ mpcLine("2013 11 28.0018", "C/2012 S1 (ISON custom)", 9.0, 4.0),
            mpcLine("2027 02 02.0000", "2P/Encke custom"),
            mpcLine("2026 05 05.0000", "C/2099 Z1 (Typed)") }));
    work.write("config-files/MagParams.dat",
        joined({ "P/2019 A1,9.0,3.0,-100,100", "P/2019 A10,8.0,2.0,inf,inf", "2P,15.6,1.8,inf,inf",
            "2P,14.0,2.0,-10,10" }));

    QStringList designations { "999P", "C/2099 Z1", "P/2019 A1", "P/2019 A10", "Unknown" };
    for (const QString& line : real)
        designations << DestigFromName(line.mid(102, 57));
    const CatalogueSnapshot snapshot = CatalogueSnapshot::Read();
    EXPECT_EQ(snapshot.elementLines(), real);
    for (const QString& destig : designations) {
        SCOPED_TRACE(destig.toStdString());
        comet fromFiles;
        fromFiles.LoadComet(destig);
        comet fromSnapshot;
        fromSnapshot.LoadComet(destig, snapshot);
        expectSameComet(fromFiles, fromSnapshot);
    }
}

// The snapshot is kept while the files are unchanged, and read again when
// one of them changes its size, its modification time or whether it exists.
// Modification times are set long back, so that the content is not compared.

void setModified(const TempWorkDir& work, const QString& relative, const QDateTime& time)
{
    QFile file(work.path() + u'/' + relative);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

const QDateTime kLongAgo(QDate(2025, 1, 1), QTime(12, 0), Qt::UTC);

struct ChangeCase {
    const char* name;
    const char* file; // below config-files/
    QByteArray before;
    QByteArray after; // empty: the file is removed
    qint64 secondsLater; // the new modification time, from kLongAgo
    QString destig; // whose lines tell the change
    int linesBefore, linesAfter; // of destig in that file
};

void PrintTo(const ChangeCase& c, std::ostream* out)
{
    *out << c.name;
}

qsizetype linesOf(const CatalogueSnapshot& s, const char* file, const QString& destig)
{
    const QString name = QString::fromLatin1(file);
    if (name == u"Elements.txt")
        return s.elements(destig).size();
    if (name == u"CustomElements.dat")
        return s.custom(destig).size();
    if (name == u"CometData.dat")
        return s.cometData(destig).size();
    return s.magParams(destig).size();
}

class SnapshotChange : public testing::TestWithParam<ChangeCase> { };

TEST_P(SnapshotChange, ReadsTheFilesAgain)
{
    const ChangeCase& c = GetParam();
    TempWorkDir work;
    const QString path = QStringLiteral("config-files/") + QString::fromLatin1(c.file);
    work.write(QStringLiteral("config-files/Elements.txt"),
        joined({ mpcLine("2026 01 03.0000", "C/2025 A1 (Kept)") }));
    work.write(path, c.before);
    setModified(work, path, kLongAgo);

    const CatalogueSnapshot first = CatalogueSnapshot::Read();
    EXPECT_EQ(linesOf(first, c.file, c.destig), c.linesBefore);
    // Unchanged: the same data again.
    const CatalogueSnapshot again = CatalogueSnapshot::Read();
    EXPECT_EQ(&again.elementLines(), &first.elementLines());

    if (c.after.isEmpty()) {
        ASSERT_TRUE(QFile::remove(work.path() + u'/' + path));
    } else {
        work.write(path, c.after);
        setModified(work, path, kLongAgo.addSecs(c.secondsLater));
    }
    const CatalogueSnapshot changed = CatalogueSnapshot::Read();
    EXPECT_NE(&changed.elementLines(), &first.elementLines());
    EXPECT_EQ(linesOf(changed, c.file, c.destig), c.linesAfter);
    // The snapshot read before keeps its data.
    EXPECT_EQ(linesOf(first, c.file, c.destig), c.linesBefore);
}

const QByteArray kOneParam = "2P,15.6,1.8,inf,inf\n";
const QByteArray kTwoParams = "2P,15.6,1.8,inf,inf\n2P,14.0,2.0,-10,10\n";
// The same size as kOneParam, another comet.
const QByteArray kOtherParam = "3P,15.6,1.8,inf,inf\n";

INSTANTIATE_TEST_SUITE_P(Kept, SnapshotChange,
    testing::Values(ChangeCase { "magparams_grows_same_time", "MagParams.dat", kOneParam,
                        kTwoParams, 0, "2P", 1, 2 },
        ChangeCase { "magparams_same_size_new_time", "MagParams.dat", kOneParam, kOtherParam, 60,
            "2P", 1, 0 },
        ChangeCase { "magparams_removed", "MagParams.dat", kOneParam, {}, 0, "2P", 1, 0 },
        ChangeCase { "elements_same_size_new_time", "Elements.txt",
            joined({ mpcLine("2026 01 03.0000", "C/2025 A1 (Kept)") }),
            joined({ mpcLine("2026 01 03.0000", "C/2025 A2 (Kept)") }), 1, "C/2025 A1", 1, 0 },
        ChangeCase { "cometdata_grows", "CometData.dat",
            joined({ mpcLine("2019 03 15.1000", "2P/Encke") }),
            joined(
                { mpcLine("2019 03 15.1000", "2P/Encke"), mpcLine("2016 03 15.1000", "2P/Encke") }),
            0, "2P", 1, 2 },
        ChangeCase { "custom_same_size_new_time", "CustomElements.dat",
            joined({ mpcLine("2027 02 02.0000", "2P/Encke custom") }),
            joined({ mpcLine("2027 02 02.0000", "4P/Faye custom") }), 3600, "2P", 1, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

// A file written again just after it was read may keep its size and its
// modification time (file times have a granularity): its content decides.
TEST(CatalogueSnapshot, RecentFileOfTheSameSizeAndTimeIsComparedByContent)
{
    TempWorkDir work;
    work.write(QStringLiteral("config-files/MagParams.dat"), kOneParam);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    setModified(work, QStringLiteral("config-files/MagParams.dat"), now);
    const CatalogueSnapshot first = CatalogueSnapshot::Read();
    EXPECT_EQ(first.magParams(QStringLiteral("2P")).size(), 1);
    // Unchanged content: the same data.
    EXPECT_EQ(&CatalogueSnapshot::Read().elementLines(), &first.elementLines());

    work.write(QStringLiteral("config-files/MagParams.dat"), kOtherParam);
    setModified(work, QStringLiteral("config-files/MagParams.dat"), now);
    const CatalogueSnapshot changed = CatalogueSnapshot::Read();
    EXPECT_EQ(changed.magParams(QStringLiteral("2P")).size(), 0);
    EXPECT_EQ(changed.magParams(QStringLiteral("3P")).size(), 1);
}

// The same relative files in another working folder are other files.
TEST(CatalogueSnapshot, AnotherWorkingFolderIsReadAnew)
{
    {
        TempWorkDir work;
        work.write(QStringLiteral("config-files/MagParams.dat"), kOneParam);
        setModified(work, QStringLiteral("config-files/MagParams.dat"), kLongAgo);
        EXPECT_EQ(CatalogueSnapshot::Read().magParams(QStringLiteral("2P")).size(), 1);
    }
    TempWorkDir other;
    other.write(QStringLiteral("config-files/MagParams.dat"), kOtherParam);
    setModified(other, QStringLiteral("config-files/MagParams.dat"), kLongAgo);
    const CatalogueSnapshot s = CatalogueSnapshot::Read();
    EXPECT_EQ(s.magParams(QStringLiteral("2P")).size(), 0);
    EXPECT_EQ(s.magParams(QStringLiteral("3P")).size(), 1);
}

} // namespace

namespace {

// A comet loaded again from the same snapshot is the same choice, and its
// broken lines are reported at every load, as the file lookups report them.
TEST(CatalogueSnapshot, KeptChoiceReportsBrokenLinesAtEveryLoad)
{
    TempWorkDir work;
    // A line of 2P whose perihelion distance is no number.
    QString broken = mpcLine("2023 10 22.5281", "2P/Encke");
    broken.replace(31, 8, QStringLiteral("nonumber"));
    work.write(
        "config-files/Elements.txt", joined({ broken, mpcLine("2023 10 22.5281", "2P/Encke") }));
    work.write("config-files/CometData.dat", joined({ mpcLine("2010 03 15.1000", "2P/Encke") }));
    const CatalogueSnapshot snapshot = CatalogueSnapshot::Read();
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        testing::internal::CaptureStdout();
        comet fromSnapshot;
        fromSnapshot.LoadComet(QStringLiteral("2P"), snapshot);
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_EQ(console,
            "skipped element line of 2P that cannot be read: " + broken.trimmed().toStdString()
                + "\n");
        comet fromFiles;
        testing::internal::CaptureStdout();
        fromFiles.LoadComet(QStringLiteral("2P"));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), console);
        expectSameComet(fromFiles, fromSnapshot);
        EXPECT_EQ(fromSnapshot.perihelions.size(), 1);
    }
}

} // namespace
