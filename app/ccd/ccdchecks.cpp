/*
 * Checks the inputs of a CCD reduction in two styles: showdialogCCD gathers its findings into one
 * verdict, while CcdNumberError stops at the first field that fails. The former tests the texts
 * for presence only, so it is the latter that rejects a blank or malformed number. FramesText
 * turns an empty frame count into "1", which then passes both.
 */
#include "ccd/ccdchecks.h"

#include "common/numtext.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

CheckVerdict showdialogCCD(int cometRecords, int starRecords, const QString& apert,
    const QString& tail, const QString& pa, const QString& exptime, const QString& expnr)
{
    CheckVerdict v;
    auto add = [&](const char* summary, const char* detail) {
        v.critical = true;
        ++v.count;
        v.summary += QString::fromUtf8(summary);
        v.detail += QString::fromUtf8(detail);
    };
    if (cometRecords < 1)
        add("Comet data missing\n", "* Measure comet first\n");
    if (starRecords < 3)
        add("Star data missing\n", "* Measure at least 3 stars\n");
    // A position angle without a tail passes; only the reverse is a finding.
    if (pa.isEmpty() && !tail.isEmpty())
        add("Tail p.a. error\n", "* Tail is stated, but position angle is missing\n");
    if (apert.isEmpty())
        add("Aperture error\n", "* Aperture radius is missing\n");
    if (exptime.isEmpty())
        add("Exposure time error\n", "* Exposure time of coadded image is missing\n");
    if (expnr.isEmpty())
        add("Exposure number error\n", "* Exposure number of coadded image is missing\n");
    return v;
}

QString CcdNumberError(const QString& coma, const QString& exptime, const QString& frames)
{
    bool ok = false;
    const double c = coma.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(c) || !(c > 0.0))
        return QStringLiteral("Coma diameter (') must be a number above 0 (it is \"%1\").")
            .arg(coma);
    const double e = exptime.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(e) || !(e > 0.0))
        return QStringLiteral("Total exp. time(s) must be a number of seconds above 0 (it is "
                              "\"%1\").")
            .arg(exptime);
    static const QRegularExpression whole(QStringLiteral("^\\d+$"));
    const QString f = frames.trimmed();
    // The pattern bars signs and decimals such as "2.0"; digits too many for 64 bits convert to 0
    // and fail the lower bound.
    if (!whole.match(f).hasMatch() || f.toLongLong() < 1 || f.toLongLong() > 1000000)
        return QStringLiteral("Nr. of frames must be a whole number of 1 or more (it is \"%1\").")
            .arg(frames);
    return {};
}

QString FramesText(const QString& typed)
{
    return typed.trimmed().isEmpty() ? QStringLiteral("1") : typed;
}
