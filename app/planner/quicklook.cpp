/*
 * Derives one mean absolute magnitude from a comet's recent observations and samples the resulting
 * model for plotting. A single ephem object holds the elements and is recomputed for each
 * observation, then for each model point, so its r and dist belong to the latest computeAt call
 * and must be read before the next one. The status tells at which stage an early return happened.
 */
#include "planner/quicklook.h"

#include "catalogue/cataloguefiles.h"
#include "common/numtext.h"
#include "ephemeris/datetext.h"
#include "ephemeris/ephem.h"
#include "records/obsdownload.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace {

// The UT instant of a "YYYY/MM/DD.dd" date: the whole day at the whole hour
// of the day fraction; nullopt when it cannot be read.
std::optional<QDateTime> observationInstant(const QString& date)
{
    const QStringList f = date.split(u'/');
    if (f.size() != 3)
        return std::nullopt;
    try {
        const int year = readInt(f[0]);
        const int month = readInt(f[1]);
        const double day = readReal(f[2]);
        const int whole = static_cast<int>(std::floor(day));
        // A day of 3.75 gives day 3 at 18 h, and 3.99 gives 23 h because the fraction of an hour
        // is cut off, not rounded.
        const int hour = static_cast<int>((day - whole) * 24.0);
        const QDate d(year, month, whole);
        if (!d.isValid())
            return std::nullopt;
        return QDateTime(d, QTime(hour, 0), Qt::UTC);
    } catch (const InputError&) {
        return std::nullopt;
    }
}

// r and Delta of the comet at a UT moment.
void computeAt(ephem& c, const QDateTime& at)
{
    // The moment is passed as text to the minute, without a time zone, so it must already be in
    // UT.
    c.compute(at.toString(QStringLiteral("yyyy/MM/dd")), at.toString(QStringLiteral("HH:mm")),
        { QStringLiteral("comet") });
}

} // namespace

ActualCurve GetActualCurve(const QString& designation, const QDateTime& now)
{
    ActualCurve curve;
    QString destig = designation.trimmed();
    if (!destig.isEmpty() && !destig[0].isDigit())
        destig = destig.section(u' ', 0, 1, QString::SectionSkipEmpty);
    curve.destig = destig;

    QStringList lines = MatchingLines(kElementsPath, destig);
    lines += MatchingLines(kCustomElementsPath, destig);
    ephem c;
    bool read = false;
    // Going backwards tries the custom elements first, as they were appended last. A line that
    // readdb rejects falls back to the one before it.
    for (auto it = lines.crbegin(); it != lines.crend() && !read; ++it) {
        try {
            c.readdb(*it);
            read = true;
        } catch (const InputError&) {
        }
    }
    if (!read)
        return curve;
    curve.name = c.name;

    QVector<double> reduced;
    for (const QString& line : FileLines(kRecentCobsPath)) {
        const QStringList f = line.split(u',');
        if (f.isEmpty() || f[0].trimmed() != destig)
            continue;
        std::optional<QDateTime> at;
        double magnitude = 0.0;
        if (f.size() == 3) {
            at = observationInstant(f[1].trimmed());
            try {
                magnitude = readReal(f[2]);
            } catch (const InputError&) {
                at.reset();
            }
        }
        // An empty instant stands for every unreadable case: a wrong number of fields, a bad date
        // or a bad magnitude.
        if (!at) {
            ++curve.skipped;
            continue;
        }
        try {
            computeAt(c, *at);
        } catch (const InputError&) {
            ++curve.skipped;
            continue;
        }
        // Rounding down puts 12 hours ago at day -1 and 12 hours ahead at day 0.
        curve.x << std::floor(now.secsTo(*at) / 86400.0);
        curve.y << magnitude;
        // Takes the distance terms out of the magnitude: 15 observed at dist 1 and r 10 reduces to
        // 5. The model loop adds the same terms back.
        reduced << magnitude - 5.0 * std::log10(c.dist) - 10.0 * std::log10(c.r);
    }
    if (curve.x.isEmpty()) {
        curve.status = ActualCurve::NoObservations;
        return curve;
    }
    const double h0 = std::accumulate(reduced.cbegin(), reduced.cend(), 0.0) / reduced.size();
    const double first = *std::min_element(curve.x.cbegin(), curve.x.cend()) - 5.0;
    // With the oldest observation at day -20, first is -25 and the curve gets 600 points, the last
    // at 34.9.
    const int points = static_cast<int>((35.0 - first) * 10.0);
    for (int i = 0; i < points; ++i) {
        const double t = first + 0.1 * i;
        computeAt(c, now.addSecs(std::llround(t * 86400.0)));
        curve.t << t;
        curve.m << h0 + 5.0 * std::log10(c.dist) + 10.0 * std::log10(c.r);
    }
    curve.params = QStringLiteral("absolute magnitude: ") + PlainNumber(RoundHalfAway(h0, 2))
        + QStringLiteral(" mag, slope: 4.0");
    curve.status = ActualCurve::Ok;
    return curve;
}
