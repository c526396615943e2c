// The quick-look light curve from the recent COBS observations of NEOWISE,
// written by the real refresh from a fake COBS service.
#include "planner/quicklook.h"
#include "plannertestdata.h"
#include "records/obsdownload.h"
#include "support/fakeserver.h"
#include "support/scripteddialogs.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs GetActualCurve on an observation file that updatecobs has written from the fake server's
// export, so download and curve are tested together. SetUp must write the catalogue and redirect
// the services before the refresh. The first test appends damaged lines to that file and checks
// points, model and parameters; the other two replace it to reach the statuses for missing
// elements and for no usable observation.
class QuickLook : public testing::Test {
protected:
    void SetUp() override
    {
        writeCatalogue(work, kList2024);
        server.serveFile(QStringLiteral("/api/obs_list.api"),
            testData(QStringLiteral("records/C2020F3_NEOWISE_COBS_export_2020-07-10.dat")));
        PointServicesAt(server);
        ASSERT_TRUE(updatecobs(QDateTime(QDate(2020, 7, 12), QTime(12, 0))));
    }
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    const QDateTime now { QDate(2020, 7, 12), QTime(6, 0), Qt::UTC };
};

TEST_F(QuickLook, ObservationsModelAndParameters)
{
    const QByteArray cobs = work.read(QStringLiteral("config-files/comet-cobs.txt"));
    // Counted before the damaged lines are appended, so it is the number of points the curve must
    // still have.
    const int lines = cobs.count("C/2020 F3,");
    // A damaged line of the comet is skipped.
    work.write(QStringLiteral("config-files/comet-cobs.txt"),
        cobs + "C/2020 F3,2020/07/xx.50,5.0\nC/2020 F3,2020/07/10.50\n");

    const ActualCurve curve = GetActualCurve(QStringLiteral("C/2020 F3 (NEOWISE)"), now);
    ASSERT_EQ(curve.status, ActualCurve::Ok);
    EXPECT_EQ(curve.destig, QStringLiteral("C/2020 F3"));
    EXPECT_EQ(curve.name, QStringLiteral("C/2020 F3 (NEOWISE)"));
    EXPECT_EQ(curve.skipped, 2);
    ASSERT_EQ(curve.x.size(), lines);
    // 2020/07/10.45 counts at 10:00 UT: 1 day 20 hours before now, day -2;
    // 2020/07/10.06 at 01:00: day -3 (rounded down).
    EXPECT_EQ(curve.x[0], -2);
    EXPECT_EQ(curve.y[0], 1.5);
    EXPECT_TRUE(cobs.startsWith("C/2020 F3,2020/07/10.45,1.5\n"));
    EXPECT_TRUE(curve.x.contains(-3));
    for (double x : curve.x)
        EXPECT_EQ(x, std::floor(x));

    // The model starts 5 days before the earliest observation and runs to day 35 in steps of 0.1.
    // With an earliest day of -3 that is -8, 430 samples and a last one at 34.9.
    const double first = *std::min_element(curve.x.cbegin(), curve.x.cend()) - 5;
    ASSERT_EQ(curve.t.size(), int((35 - first) * 10));
    EXPECT_DOUBLE_EQ(curve.t.first(), first);
    EXPECT_NEAR(curve.t[1] - curve.t[0], 0.1, 1e-12);
    EXPECT_NEAR(curve.t.last(), 35 - 0.1, 0.11);
    EXPECT_EQ(curve.m.size(), curve.t.size());

    const QRegularExpression form(
        QStringLiteral("^absolute magnitude: (-?\\d+\\.\\d{1,2}) mag, slope: 4.0$"));
    const auto match = form.match(curve.params);
    ASSERT_TRUE(match.hasMatch()) << curve.params.toStdString();
    // The model passes through the observations on average.
    double residual = 0;
    for (qsizetype i = 0; i < curve.x.size(); ++i) {
        // Index of the model sample on the observation's day; rounding is needed because dividing
        // by 0.1 may land just below a whole number.
        const qsizetype k = std::llround((curve.x[i] - first) / 0.1);
        residual += curve.y[i] - curve.m[k];
    }
    // Signed differences cancel, so this checks the level of the model, not the scatter around it.
    EXPECT_NEAR(residual / curve.x.size(), 0.0, 0.3);
}

TEST_F(QuickLook, DesignationWithoutElements)
{
    // The observation itself is well formed, so the missing elements alone decide the status.
    work.write(QStringLiteral("config-files/comet-cobs.txt"), "C/2099 Z9,2020/07/10.50,9.0\n");
    const ActualCurve curve = GetActualCurve(QStringLiteral("C/2099 Z9"), now);
    EXPECT_EQ(curve.status, ActualCurve::NoElements);
    EXPECT_TRUE(curve.x.isEmpty() && curve.t.isEmpty());
}

TEST_F(QuickLook, OnlyDamagedLines)
{
    // This comet has elements, but its only magnitude is not a number.
    work.write(QStringLiteral("config-files/comet-cobs.txt"), "C/2020 F3,2020/07/10.50,bright\n");
    const ActualCurve curve = GetActualCurve(QStringLiteral("C/2020 F3"), now);
    EXPECT_EQ(curve.status, ActualCurve::NoObservations);
    EXPECT_EQ(curve.skipped, 1);
    EXPECT_TRUE(curve.t.isEmpty());
}

} // namespace
