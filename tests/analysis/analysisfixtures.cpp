/*
 * Supplies the analysis tests with input data and with a separate line fit to compare against.
 * Files below the test data directory are read through dataFile, which also feeds the functions
 * that fill a temporary working directory. Single observations come either as record text built by
 * icqcode or as an AnalysisRow filled in directly, without any parsing. Problems are reported as
 * googletest failures, so the helpers that read or build records belong inside a running test.
 */
#include "analysisfixtures.h"

#include "records/icqcode.h"
#include "records/obsfiles.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>

QByteArray dataFile(const QString& relative)
{
    QFile file(testData(relative));
    // EXPECT records the failure but does not stop, so a file that cannot be opened yields empty
    // bytes to the caller.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return file.readAll();
}

QStringList dataLines(const QString& relative)
{
    QStringList lines = SplitLines(QString::fromUtf8(dataFile(relative)));
    for (QString& line : lines)
        line += u'\n';
    return lines;
}

QString RecordLine(const QString& designation, const QString& date, double mag, const QString& kind,
    const QString& observer, const QString& uncsign, const QString& negsign)
{
    icqcode r;
    r.otype = kind;
    r.comet = designation;
    r.date = date;
    r.mag = mag;
    r.obscode = observer;
    r.uncsign = uncsign;
    r.negsign = negsign;
    // Only visual records get a method, magnitude source and instrument; any other kind gets a
    // note instead. The signs above are set for both.
    if (kind == u"vis") {
        r.method = QStringLiteral("S");
        r.magsrc = QStringLiteral("AA");
        r.apert = 5.0;
        r.ttype = QStringLiteral("B");
        r.zoom = 10;
    } else {
        r.obsnote = QStringLiteral("Test");
    }
    const IcqBuild built = r.build_line();
    EXPECT_TRUE(built.ok()) << built.field.toStdString() << ": " << built.error.toStdString();
    return built.record + u'\n';
}

AnalysisRow Row(
    double days, double mag, const QString& kind, const QString& observer, const QString& ret)
{
    AnalysisRow row;
    row.jd = 2459034.5 + days;
    row.days = days;
    // Distances of 1 have a logarithm of 0, so a brightness term in log r or log dist adds nothing
    // to mag. Keep logr in step with r.
    row.r = 1.0;
    row.logr = 0.0;
    row.dist = 1.0;
    row.mag = mag;
    row.kind = kind;
    row.observer = observer;
    row.ret = ret;
    row.uncsign = QStringLiteral(" ");
    row.negsign = QStringLiteral(" ");
    return row;
}

void WriteCatalogue(const TempWorkDir& work)
{
    work.write(QStringLiteral("config-files/Elements.txt"),
        dataFile(QStringLiteral("records/Elements.txt")));
    work.write(QStringLiteral("config-files/CometData.dat"),
        dataFile(QStringLiteral("records/CometData_2P.dat")));
}

void WriteHaleBopp(const TempWorkDir& work)
{
    const QByteArray list = dataFile(QStringLiteral("catalogue/CometEls_epoch2024-01-04.txt"));
    QByteArray line;
    // split drops the line breaks, so one is put back. If several lines match, the last one wins.
    for (const QByteArray& l : list.split('\n'))
        if (l.contains("C/1995 O1 (Hale-Bopp)"))
            line = l + '\n';
    // ASSERT leaves only this function: nothing is written, and the calling test carries on unless
    // it checks for the failure.
    ASSERT_FALSE(line.isEmpty());
    work.write(QStringLiteral("config-files/Elements.txt"), line);
    work.write(QStringLiteral("comet-data/C1995O1.dat"),
        dataFile(QStringLiteral("records/C1995O1_HaleBopp_ICQ_GreeneWithBiver.txt")));
}

LineFit IndependentFit(const QList<double>& x, const QList<double>& y)
{
    const double n = static_cast<double>(x.size());
    double mx = 0, my = 0;
    for (qsizetype i = 0; i < x.size(); ++i) {
        mx += x[i] / n;
        my += y[i] / n;
    }
    double sxx = 0, sxy = 0;
    for (qsizetype i = 0; i < x.size(); ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    // Needs at least two different x values; with none or all equal this is 0 / 0 and the results
    // are NaN.
    const double a = sxy / sxx;
    const double b = my - a * mx;
    double ss = 0;
    for (qsizetype i = 0; i < x.size(); ++i)
        ss += (y[i] - a * x[i] - b) * (y[i] - a * x[i] - b);
    // The residual is divided by n, not n - 2. For x = 0, 1, 2 and y = 5, 7.5, 10 the slope is 2.5
    // and the result is {5, 1, 0}.
    return { b, a / 2.5, std::sqrt(ss / n) };
}
