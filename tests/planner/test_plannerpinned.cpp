// The planner's output on the real 2026 element list pinned byte for byte,
// so that work on the speed of the computation can be shown to change no
// result: a stretch of the ephemeris table as text, and digests of whole
// tables, of the sky list and of the night diagram's curves.
#include "catalogue/cataloguesnapshot.h"
#include "catalogue/designation.h"
#include "catalogue/elementline.h"
#include "planner/ephemgen.h"
#include "planner/nightdiagram.h"
#include "plannertestdata.h"
#include "support/workdir.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

QDateTime utc(int y, int m, int d, int hh = 0, int mm = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hh, mm), Qt::UTC);
}

// ./config-files/ with the real 2026 list, CometData.dat holding the returns
// of its periodic comets 6 and 12 years earlier, and MagParams.dat with open
// entries for every 10th listed comet and day ranges for every 7th (so that
// sets are chosen among returns and H0, n among ranges).
void writeRealCatalogue(const TempWorkDir& work)
{
    const QByteArray list = testDataBytes(kList2026);
    QList<QByteArray> lines = list.split('\n');
    lines.removeAll(QByteArray());
    QByteArray cometData;
    for (int back : { 12, 6 }) {
        for (const QByteArray& line : lines) {
            const QString destig = DestigFromName(NameField(QString::fromLatin1(line)));
            if (destig.isEmpty() || !destig.left(4).contains(u'P'))
                continue;
            QByteArray earlier = line;
            earlier.replace(14, 4, QByteArray::number(line.mid(14, 4).toInt() - back));
            cometData += earlier + '\n';
        }
    }
    QByteArray params;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray destig = DestigFromName(NameField(QString::fromLatin1(lines[i]))).toUtf8();
        if (i % 10 == 0)
            params += destig + ",9.0,3.0,inf,inf\n";
        if (i % 7 == 0) {
            params += destig + ",7.5,4.0,-400,-30\n";
            params += destig + ",8.25,2.5,-30.1,60.3\n";
        }
    }
    work.write(QStringLiteral("config-files/Elements.txt"), list);
    work.write(QStringLiteral("config-files/CometData.dat"), cometData);
    work.write(QStringLiteral("config-files/CustomElements.dat"), {});
    work.write(QStringLiteral("config-files/MagParams.dat"), params);
}

QString sha256(const QByteArray& data)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex().left(32));
}

// Every bit of a number, for digests of computed values.
QByteArray exact(double v)
{
    char text[40];
    const int n = std::snprintf(text, sizeof text, "%a ", v);
    return QByteArray(text, n);
}

const PlannerSite prague { 14.42, 50.08, 1.0 };

// A stretch of the table (listed comets with several returns, MagParams.dat
// ranges, the phase terms and limits) against its text.
TEST(PinnedOutput, TableStretchOfListedComets)
{
    TempWorkDir work;
    writeRealCatalogue(work);
    PlannerLimits limits;
    limits.depression = 12.0;
    limits.magLimit = 21.0;
    limits.altLimit = 0.0;
    limits.phase = true;
    limits.forward = true;
    const QString comets = QStringLiteral("2P, 12P, 24P, 29P, 10P, 141P, 210P, 240P, 29P, "
                                          "C/2025 A6, C/2024 G3, C/2023 A3, 3D, 13P, 17P");
    const EphemTable table = EphemGen(prague, limits, 9, 6, utc(2026, 1, 3, 18), comets);
    const QByteArray expected = testDataBytes(QStringLiteral("planner/pinned-table-stretch.txt"));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(table.text.toStdString(), expected.toStdString());
    EXPECT_EQ(table.missing, QStringList { "3D" });
}

struct WholeTableCase {
    const char* name;
    PlannerSite site;
    PlannerLimits limits;
    int interval, steps;
    QDateTime start;
    const char* digest; // of the table text and the missing designations
};

void PrintTo(const WholeTableCase& c, std::ostream* out)
{
    *out << c.name;
}

class WholeTable : public testing::TestWithParam<WholeTableCase> { };

TEST_P(WholeTable, DigestOfTheText)
{
    const WholeTableCase& c = GetParam();
    TempWorkDir work;
    writeRealCatalogue(work);
    const EphemTable table = EphemGen(c.site, c.limits, c.interval, c.steps, c.start, QString());
    EXPECT_EQ(sha256(table.text.toUtf8() + table.missing.join(u',').toUtf8()).toStdString(),
        std::string(c.digest));
}

PlannerLimits faintLow()
{
    PlannerLimits l;
    l.magLimit = 14.0;
    l.altLimit = 15.0;
    l.phase = true;
    return l;
}

PlannerLimits civilForward()
{
    PlannerLimits l;
    l.depression = 6.0;
    l.forward = true;
    return l;
}

INSTANTIATE_TEST_SUITE_P(Pinned, WholeTable,
    testing::Values(WholeTableCase { "prague_open_limits_4_weeks", prague, {}, 7, 4,
                        utc(2026, 1, 3), "ed98e885289d9a1300fd276974766a41" },
        WholeTableCase { "prague_14mag_15deg_phase", prague, faintLow(), 11, 3,
            utc(2026, 3, 1, 22, 30), "ae97406965faac86685dece6d7c0f49a" },
        WholeTableCase { "sydney_civil_forward", { 151.2, -33.87, 10.0 }, civilForward(), 1, 2,
            utc(2025, 12, 31), "bd6cfa963669d3ca651eccc107052f43" },
        WholeTableCase { "kolkata_half_hour_offset", { 88.36, 22.57, 5.5 }, {}, 30, 2,
            utc(2026, 6, 20), "e2bf1b919a4b49f9a7a5fccf7b9d49a9" }),
    [](const auto& info) { return std::string(info.param.name); });

// The sky list of the whole list and the night diagram's curves of its
// first 50 comets, every bit of every number.
TEST(PinnedOutput, SkyListAndDiagramCurves)
{
    TempWorkDir work;
    writeRealCatalogue(work);
    PlannerLimits limits;
    limits.depression = 6.0;
    limits.altLimit = 5.0;
    const QList<SkyComet> sky
        = PlotGen(prague, limits, utc(2026, 1, 3), QString(), CatalogueSnapshot::Read());
    QByteArray skyBytes;
    for (const SkyComet& s : sky)
        skyBytes += s.destig.toUtf8() + ' ' + exact(s.ra) + exact(s.de) + '\n';
    EXPECT_EQ(sky.size(), 818);
    EXPECT_EQ(sha256(skyBytes).toStdString(), "bca0ed58cc0884d8e4a8703d29450ee8");

    const NightTimes night
        = GenerateTimes(2026, 1, 3, 0, prague.longitude, prague.latitude, prague.offset);
    const QList<DiagCurve> curves = DiagPlotList(
        2026, 1, 3, prague.longitude, prague.latitude, prague.offset, night, sky.mid(0, 50));
    QByteArray curveBytes;
    for (const DiagCurve& c : curves) {
        curveBytes += c.destig.toUtf8() + '\n';
        for (qsizetype i = 0; i < c.x.size(); ++i)
            curveBytes += exact(c.x[i]) + exact(c.y[i]);
        curveBytes += '\n';
    }
    EXPECT_EQ(sha256(curveBytes).toStdString(), "cfab9a66941c8d2a2fe7905fad44cd85");
}

} // namespace
