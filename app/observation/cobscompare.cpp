/*
 * Fits H0 and n to downloaded observations of a comet and gathers the points and curve for the
 * plot. RunCobsComparison is the interactive path: it checks the catalogue and the own record,
 * downloads the list, and hands it to CompareObs, leaving ok false at the first step that fails.
 * CompareObs shows no dialogs itself and returns its reason in the error field. A single ephem
 * object, loaded with one element set, serves the records and then the curve, and each compute
 * call replaces its distances.
 */
#include "observation/cobscompare.h"

#include "catalogue/cataloguefiles.h"
#include "catalogue/comet.h"
#include "catalogue/designation.h"
#include "common/dialogs.h"
#include "common/servicefailure.h"
#include "ephemeris/datetext.h"
#include "ephemeris/ephem.h"
#include "records/icqcode.h"
#include "records/obsdownload.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// These bounds also size the candidate array, where the list for n sits at index n - 2. The step
// and count below span 600 x 0.1 = 60 days.
constexpr int kFirstN = 2;
constexpr int kLastN = 8;
constexpr int kCurvePoints = 600;
constexpr qint64 kCurveStepSeconds = 8640; // 0.1 day

// The coma diameter of a decoded record when its text holds a number; a
// blank coma is none.
std::optional<double> ComaOf(const icqcode& record)
{
    // The signs are stripped from a copy only to see whether anything is left; the value itself
    // comes from get_coma.
    QString text = record.comaText;
    for (const QChar sign : { u'&', u'<', u'>', u'!', u' ' })
        text.remove(sign);
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = record.get_coma(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// An unreadable date may arrive as an exception or as an invalid QDateTime; both become an empty
// result, so callers need one test.
std::optional<QDateTime> DateOf(const icqcode& record)
{
    try {
        const QDateTime date = timecvt(record.date);
        if (date.isValid())
            return date;
    } catch (const InputError&) {
    }
    return std::nullopt;
}

double Mean(const QList<double>& values)
{
    if (values.isEmpty())
        return std::numeric_limits<double>::quiet_NaN();
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return sum / static_cast<double>(values.size());
}

// Divides by the list size, so the list must not be empty; the fit calls it only with three or
// more records.
double PopulationStd(const QList<double>& values, double mean)
{
    double sum = 0.0;
    for (double v : values)
        sum += (v - mean) * (v - mean);
    return std::sqrt(sum / static_cast<double>(values.size()));
}

} // namespace

CobsComparison CompareObs(const QString& output, const QStringList& obsLines, const QString& destig)
{
    CobsComparison result;
    icqcode own;
    const std::optional<QDateTime> ownDate
        = own.decode_icq(output) ? DateOf(own) : std::optional<QDateTime>();
    if (!ownDate) {
        result.error = QStringLiteral("The observation record cannot be read back.");
        return result;
    }
    result.own.add(*ownDate, own.mag);
    if (const std::optional<double> coma = ComaOf(own))
        result.ownComa.add(*ownDate, *coma);

    comet entry;
    entry.LoadComet(destig);
    ephem body;
    try {
        // The set is chosen for the own date and then used for the other dates as well, so the
        // points and the curve rest on the same orbit.
        const FoundElements found = entry.FindElements(own.date);
        if (found.elements.isEmpty()) {
            result.error = QStringLiteral("No element set of %1 for %2.").arg(destig, own.date);
            return result;
        }
        body.readdb(found.elements);
    } catch (const InputError& e) {
        result.error = e.message();
        return result;
    }

    const QStringList cometOnly { QStringLiteral("comet") };
    const QString midnight = QStringLiteral("00:00");
    std::array<QList<double>, kLastN - kFirstN + 1> candidates;
    for (const QString& line : obsLines) {
        icqcode record;
        if (!record.decode_icq(line) || record.negsign == QLatin1String("["))
            continue;
        const std::optional<QDateTime> date = DateOf(record);
        if (!date)
            continue;
        try {
            // The record's date carries the time as a decimal part of the day, hence the fixed
            // 00:00.
            body.compute(record.date, midnight, cometOnly);
        } catch (const InputError&) {
            continue;
        }
        // Both distances go into log10, and one NaN magnitude would spoil the mean and spread of
        // the seven candidate lists.
        if (!(body.dist > 0) || !(body.r > 0) || !std::isfinite(record.mag))
            continue;
        const double logDelta = std::log10(body.dist);
        const double logR = std::log10(body.r);
        // For m = 10, D = 1 and r = 2 the candidate is about 8.49 at n = 2 and 6.99 at n = 4. The
        // right n makes records taken at different r agree on H0.
        for (int n = kFirstN; n <= kLastN; ++n)
            candidates[static_cast<size_t>(n - kFirstN)]
                << record.mag - 5.0 * logDelta - 2.5 * n * logR;
        ++result.used;
        const std::optional<double> coma = ComaOf(record);
        if (record.otype == QLatin1String("ccd")) {
            result.ccd.add(*date, record.mag);
            if (coma)
                result.ccdComa.add(*date, *coma);
        } else if (record.otype == QLatin1String("vis")) {
            result.visual.add(*date, record.mag);
            if (coma)
                result.visualComa.add(*date, *coma);
        }
    }

    // One record has zero spread for whichever n is tried, so the tie rule would pick 8; too few
    // records therefore get the fixed n = 4. With no record the mean is NaN and the curve is
    // skipped.
    if (result.used < 3) {
        result.n = 4.0;
        result.h0 = Mean(candidates[4 - kFirstN]);
    } else {
        double best = std::numeric_limits<double>::infinity();
        for (int n = kFirstN; n <= kLastN; ++n) {
            const QList<double>& values = candidates[static_cast<size_t>(n - kFirstN)];
            const double mean = Mean(values);
            const double spread = PopulationStd(values, mean);
            if (spread <= best) { // the larger n wins a tie
                best = spread;
                result.n = n;
                result.h0 = mean;
            }
        }
    }

    if (std::isfinite(result.h0)) {
        const QDateTime start = ownDate->addDays(-30);
        // The first point lies 30 days before the own date and the last, 599 steps on, 29.9 days
        // after it. A moment the ephemeris rejects is left out, so the curve can hold fewer
        // points.
        for (int i = 0; i < kCurvePoints; ++i) {
            const QDateTime moment = start.addSecs(i * kCurveStepSeconds);
            try {
                body.compute(moment.toString(QStringLiteral("yyyy/MM/dd")),
                    moment.toString(QStringLiteral("HH:mm")), cometOnly);
            } catch (const InputError&) {
                continue;
            }
            // The candidate formula solved for m, so its signs must stay opposite to those above.
            result.curve.add(moment,
                result.h0 + 5.0 * std::log10(body.dist) + 2.5 * result.n * std::log10(body.r));
        }
    }
    return result;
}

QString CurveLabel(double h0, double n)
{
    return QStringLiteral("H0=%1 n=%2").arg(h0, 4, 'f', 2).arg(n, 4, 'f', 2);
}

QString CobsDesignation(const QString& readable, const QString& record)
{
    QString first = readable.section(u'\n', 0, 0);
    first.remove(u':');
    first = first.trimmed();
    QString destig;
    // Numbered comets are cut at the slash, so "12P/Pons-Brooks" gives "12P". The empty test must
    // come first because first[0] needs a character.
    if (!first.isEmpty() && first[0].isDigit())
        destig = first.section(u'/', 0, 0).trimmed();
    else
        destig = first.split(u' ', Qt::SkipEmptyParts).mid(0, 2).join(u' ');
    if (destig.isEmpty())
        destig = DestigFromICQ(record.left(11));
    return destig;
}

QString FigureName(const QString& title)
{
    QString name = title;
    // Blanks are replaced for a simpler name, while a slash would be read as a folder separator.
    name.replace(u' ', u'_');
    name.replace(u'/', u'-');
    name.replace(u':', u'-');
    return name + QStringLiteral(".png");
}

CobsRun RunCobsComparison(const QString& destig, const QString& output)
{
    CobsRun run;
    if (loadcometid(destig).isEmpty())
        return run; // loadcometid has shown its message
    // The record is decoded here as well as in CompareObs because its date sets the range to
    // download, and an unreadable one ends the run before any request.
    icqcode own;
    std::optional<QDateTime> ownDate;
    if (own.decode_icq(output))
        ownDate = DateOf(own);
    if (!ownDate) {
        InfoDialog(1, QStringLiteral("Input error"),
            QStringLiteral("The observation record cannot be read back."));
        return run;
    }
    run.plot.start = ownDate->addDays(-30);
    run.plot.end = ownDate->addDays(30);
    const QString format = QStringLiteral("yyyy/MM/dd");
    ServiceFailure failure;
    const QStringList lines = loadcobscomet(
        destig, run.plot.start.toString(format), run.plot.end.toString(format), &failure);
    // Without the list there is nothing to compare with: no plot is opened.
    if (ReportFailure(failure))
        return run;
    run.plot.comparison = CompareObs(output, lines, destig);
    if (!run.plot.comparison.ok()) {
        InfoDialog(1, QStringLiteral("Elements not found"), run.plot.comparison.error);
        return run;
    }
    // With nothing fitted the label stays empty, yet the run still counts as ok and the own point
    // can be shown.
    if (std::isfinite(run.plot.comparison.h0))
        run.plot.label = CurveLabel(run.plot.comparison.h0, run.plot.comparison.n);
    run.ok = true;
    return run;
}
