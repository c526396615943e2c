/*
 * Sets one comet's journal magnitudes against other observers' record lines. CompareComet takes
 * the nightly medians of those lines, then splits the comet's entries into visual and CCD and
 * sorts both by date. The visual list must be complete before the CCD loop, which searches it for
 * a coma size. Own points and medians meet through the night number, the floor of the Julian Date,
 * so both sides must derive it alike.
 */
#include "journal/comparison.h"

#include "common/numtext.h"
#include "journal/rereduce.h"
#include "orbcore/orbcore.h"
#include "records/icqcode.h"

#include <QMap>
#include <algorithm>
#include <cmath>

namespace {

std::optional<double> numberOf(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional(v) : std::nullopt;
}

// Sorts its own copy. The list must not be empty, which NightlyMedians ensures by creating a night
// only when it appends a magnitude. An even count averages the middle two: 8.0, 8.4, 9.0, 9.2 give
// 8.7.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

QString signedText(double v)
{
    const QString t = QString::number(v, 'f', 2);
    return v > 0 ? QLatin1Char('+') + t : t;
}

// "Entry 3 (reduced again from entry 1, Winter), " before a line; nothing
// for an entry that was never written.
QString entryLabel(const JournalEntry& e)
{
    if (e.id <= 0)
        return QString();
    QString label = QStringLiteral("Entry %1").arg(e.id);
    if (e.derivedFrom > 0)
        label += QStringLiteral(" (reduced again from entry %1, %2)")
                     .arg(e.derivedFrom)
                     .arg(e.extinction);
    return label + QStringLiteral(", ");
}

// The result points into the list passed in and holds only while that list is unchanged; null
// means no median for that night.
const NightMedian* nightOf(const QList<NightMedian>& medians, double jd)
{
    const long long night = (long long)std::floor(jd);
    for (const NightMedian& m : medians)
        if (m.night == night)
            return &m;
    return nullptr;
}

} // namespace

bool IsCcdLine(const QString& line)
{
    return line.size() >= 44 && line[43].isLetter();
}

// Offsets are the columns less one. The day's fraction carries the time, so 20.85 goes to jday
// whole with 0 hours, and the bound of 32 lets 31.99 pass.
std::optional<double> LineJd(const QString& line)
{
    if (line.size() < 25)
        return std::nullopt;
    const auto year = numberOf(line.mid(11, 4));
    const auto month = numberOf(line.mid(16, 2));
    const auto day = numberOf(line.mid(19, 6));
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day >= 32)
        return std::nullopt;
    return orbcore::jday(*year, *month, *day, 0.0);
}

QList<NightMedian> NightlyMedians(const QStringList& lines, bool ccd, const QString& ownCode)
{
    const QString own = QString(ownCode).remove(QLatin1Char(' '));
    // QMap iterates in ascending key order, so the result comes out sorted by night.
    QMap<long long, QList<double>> nights;
    for (const QString& line : lines) {
        if (IsCcdLine(line) != ccd || line.mid(27, 1) == QLatin1String("["))
            continue;
        const auto mag = numberOf(line.mid(28, 4));
        const auto jd = LineJd(line);
        if (!mag || !jd)
            continue;
        // Without the empty test, an unset own code would match lines whose observer columns are
        // blank and drop them.
        if (!own.isEmpty() && QString(line.mid(75, 5)).remove(QLatin1Char(' ')) == own)
            continue;
        // 2020 07 20.85 is JD 2459051.35 and 07 21.10 is 2459051.60: both fall in night 2459051
        // and share one median.
        nights[(long long)std::floor(*jd)] << *mag;
    }
    QList<NightMedian> out;
    for (auto it = nights.cbegin(); it != nights.cend(); ++it)
        out << NightMedian { it.key(), median(it.value()), int(it.value().size()) };
    return out;
}

// A missing part reads as 0 through value(), so "21" is 21 hours and "21:30" is 21.5.
double EntryJd(const JournalEntry& e)
{
    const QStringList d = e.date.split(QLatin1Char('/'));
    const QStringList t = e.time.split(QLatin1Char(':'));
    return orbcore::jday(d.value(0).toDouble(), d.value(1).toDouble(), d.value(2).toDouble(),
        t.value(0).toDouble() + t.value(1).toDouble() / 60.0);
}

QList<std::pair<double, double>> CcdApertureMags(const JournalEntry& e)
{
    QList<std::pair<double, double>> out;
    if (e.isVisual() || !std::isfinite(e.pixelDeg))
        return out;
    QString error;
    const auto in = CcdMagInputs(e, e.extinction, &error);
    if (!in)
        return out;
    // Only the comet's own magnitude changes between apertures; stars and extinction stay the
    // entry's. A radius of 10 pixels of 0.0005 degrees becomes 18".
    for (const auto& [radius, point] : e.growth) {
        const CometMag m = CalculateMag(point.magnitude, in->cometAlt, in->stars, in->extinction);
        if (std::isfinite(m.mag))
            out << std::pair { radius * e.pixelDeg * 3600.0, m.mag };
    }
    return out;
}

std::optional<double> MagAtRadius(const QList<std::pair<double, double>>& curve, double radius)
{
    if (curve.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i + 1 < curve.size(); ++i) {
        const auto [r0, m0] = curve[i];
        const auto [r1, m1] = curve[i + 1];
        // Equal radii would divide by zero. Between 8" at 10.0 and 12" at 9.6, a radius of 10"
        // gives 9.8.
        if (radius >= r0 && radius <= r1)
            return r1 == r0 ? m0 : m0 + (m1 - m0) * (radius - r0) / (r1 - r0);
    }
    return std::nullopt;
}

CometComparison CompareComet(const QString& comet, const QList<JournalEntry>& entries,
    const QStringList& localLines, const QString& ownCode)
{
    CometComparison c;
    c.comet = comet;
    c.othersVisual = NightlyMedians(localLines, false, ownCode);
    c.othersCcd = NightlyMedians(localLines, true, ownCode);

    QList<const JournalEntry*> visual, ccd;
    for (const JournalEntry& e : entries) {
        if (e.comet != comet || !std::isfinite(e.m1))
            continue;
        (e.isVisual() ? visual : ccd) << &e;
    }
    const auto byDate
        = [](const JournalEntry* a, const JournalEntry* b) { return EntryJd(*a) < EntryJd(*b); };
    // Stable, so entries of the same date and time keep the order they were given in.
    std::stable_sort(visual.begin(), visual.end(), byDate);
    std::stable_sort(ccd.begin(), ccd.end(), byDate);
    for (const JournalEntry* e : std::as_const(visual)) {
        const double jd = EntryJd(*e);
        c.ownVisual << MagPoint { jd, e->m1 };
        QString line = entryLabel(*e)
            + QStringLiteral("%1 %2 visual m1 %3")
                  .arg(e->date, e->time, PlainNumber(RoundHalfAway(e->m1, 2)));
        // Own minus median: 8.40 against 8.65 gives -0.25, the own estimate being brighter. The
        // difference uses unrounded values and can differ by 0.01 from the two numbers printed.
        if (const NightMedian* m = nightOf(c.othersVisual, jd))
            line += QStringLiteral("; others' visual median %1 (%2 obs.): %3")
                        .arg(PlainNumber(RoundHalfAway(m->median, 2)))
                        .arg(m->count)
                        .arg(signedText(e->m1 - m->median));
        else
            line += QStringLiteral("; no other visual observation that night");
        c.differences << line;
    }
    for (const JournalEntry* e : std::as_const(ccd)) {
        const double jd = EntryJd(*e);
        c.ownCcd << MagPoint { jd, e->m1 };
        const auto curve = CcdApertureMags(*e);
        // The coma radius: the own visual estimate nearest in time within
        // two days, else the entry's own coma field (arc minutes, diameter).
        std::optional<double> comaRadius;
        // Starts at the limit, so exactly two days still counts, and of two equally near estimates
        // the later in date order wins. One without a readable coma does not narrow the search.
        double nearest = 2.0;
        for (const JournalEntry* v : std::as_const(visual)) {
            const double dt = std::fabs(EntryJd(*v) - jd);
            if (dt <= nearest)
                if (const auto coma = numberOf(v->coma)) {
                    nearest = dt;
                    // Diameter in arc minutes to radius in arc seconds, times 60 and halved: 4'
                    // gives 120".
                    comaRadius = *coma * 30.0;
                }
        }
        if (!comaRadius)
            if (const auto coma = numberOf(e->coma))
                comaRadius = *coma * 30.0;
        std::optional<double> atComa;
        if (comaRadius && !curve.isEmpty()) {
            // Takes a measured aperture without interpolating; a coma wider than the curve gets
            // its largest aperture.
            const auto best = std::min_element(
                curve.cbegin(), curve.cend(), [r = *comaRadius](const auto& a, const auto& b) {
                    return std::fabs(a.first - r) < std::fabs(b.first - r);
                });
            atComa = best->second;
            c.ownCcdComa << MagPoint { jd, *atComa };
        }
        const auto at10 = MagAtRadius(curve, 10.0);
        const auto at60 = MagAtRadius(curve, 60.0);
        if (at10)
            c.ownCcd10 << MagPoint { jd, *at10 };
        if (at60)
            c.ownCcd60 << MagPoint { jd, *at60 };

        QString line = entryLabel(*e)
            + QStringLiteral("%1 %2 CCD m1 %3")
                  .arg(e->date, e->time, PlainNumber(RoundHalfAway(e->m1, 2)));
        if (atComa)
            line += QStringLiteral(", at the coma %1").arg(PlainNumber(RoundHalfAway(*atComa, 2)));
        if (at10)
            line += QStringLiteral(", 10\" %1").arg(PlainNumber(RoundHalfAway(*at10, 2)));
        if (at60)
            line += QStringLiteral(", 1' %1").arg(PlainNumber(RoundHalfAway(*at60, 2)));
        if (const NightMedian* m = nightOf(c.othersCcd, jd))
            line += QStringLiteral("; others' CCD median %1 (%2 obs.): %3")
                        .arg(PlainNumber(RoundHalfAway(m->median, 2)))
                        .arg(m->count)
                        .arg(signedText(e->m1 - m->median));
        // Each own visual entry of the same night adds its own difference; a positive one means
        // the visual estimate is fainter.
        for (const JournalEntry* v : std::as_const(visual))
            if (std::floor(EntryJd(*v)) == std::floor(jd) && atComa)
                line += QStringLiteral("; own visual %1 - CCD at the coma: %2")
                            .arg(PlainNumber(RoundHalfAway(v->m1, 2)), signedText(v->m1 - *atComa));
        c.differences << line;
    }
    return c;
}
