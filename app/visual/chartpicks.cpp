/*
 * Keeps the stars picked on the finder chart and turns clicks on it into records, coma sizes and
 * tails. NearestChartStar gives the star under a click, PickAltitude and PickRecord supply its
 * altitude and record, and ChartPicks stores the record with its position. ChartPicks holds two
 * parallel lists that must change together, since one index serves both. ComaMeasure collects the
 * two points that ComaFromPoints needs.
 */
#include "visual/chartpicks.h"

#include "common/numtext.h"
#include "ephemeris/ephem.h"
#include "ephemeris/inputerror.h"
#include "imaging/skycoords.h"
#include "observation/obscheck.h"

#include <cmath>
#include <limits>

namespace {

// Chart positions of one star come from one list, so they compare exactly.
bool samePosition(QPointF a, QPointF b)
{
    return a.x() == b.x() && a.y() == b.y();
}

} // namespace

void ChartPicks::add(const RefStar& record, QPointF position)
{
    refstars_.append(record);
    positions_.append(position);
}

bool ChartPicks::isPicked(QPointF position) const
{
    for (const QPointF& p : positions_)
        if (samePosition(p, position))
            return true;
    return false;
}

int ChartPicks::removeAt(QPointF position)
{
    int removed = 0;
    // Walking backwards keeps the indices still to be visited valid after a removal, so
    // neighbouring duplicates all go.
    for (qsizetype i = positions_.size() - 1; i >= 0; --i) {
        if (!samePosition(positions_[i], position))
            continue;
        positions_.removeAt(i);
        refstars_.removeAt(i);
        ++removed;
    }
    return removed;
}

void ChartPicks::replace(const RefStars& result)
{
    if (result.isEmpty()) {
        clear();
        return;
    }
    if (result.size() != refstars_.size()) {
        // NaN placeholders keep both lists equally long for removeAt. NaN equals nothing, so
        // isPicked and removeAt no longer match these records.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        positions_ = QList<QPointF>(result.size(), QPointF(nan, nan));
    }
    refstars_ = result;
}

void ChartPicks::clear()
{
    refstars_.clear();
    positions_.clear();
}

int NearestChartStar(const QList<ChartStar>& stars, double x, double y)
{
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 0; i < stars.size(); ++i) {
        const double dx = stars[i].x - x, dy = stars[i].y - y;
        // Written as a negated test so that a NaN difference is skipped too.
        if (!(std::fabs(dx) < 50.0 && std::fabs(dy) < 50.0))
            continue;
        const double d = dx * dx + dy * dy;
        if (best < 0 || d <= bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

std::optional<double> ReadDegree(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

RefStar PickRecord(const ChartStar& star, double degree, double altitude)
{
    RefStar r;
    r.flag = QStringLiteral("o");
    r.value = degree;
    r.mag = star.mag;
    r.bv = PlainNumber(star.bv);
    r.alt = PlainNumber(RoundHalfAway(altitude, 2));
    r.designation = star.designation;
    return r;
}

std::optional<double> PickAltitude(const FitsHeader& header, double x, double y,
    const QString& date, const QString& time, double longitude, double latitude)
{
    const auto sky = PixToWorld(header, x, y);
    if (!sky)
        return std::nullopt;
    try {
        // StarAlt gets the right ascension in hours, hence the division by 15: 180 degrees become
        // 12 hours.
        const double alt = StarAlt(sky->ra / 15.0, sky->de, date, time, longitude, latitude);
        if (!std::isfinite(alt))
            return std::nullopt;
        return RoundHalfAway(alt, 2);
    } catch (const InputError&) {
        return std::nullopt;
    }
}

ComaMeasure::Step ComaMeasure::add(QPointF point)
{
    if (points_.size() >= 2) {
        // The click that finds two points already there becomes the first point of the next pair,
        // so the list never holds more than two.
        points_ = { point };
        return Step::Restart;
    }
    points_.append(point);
    return points_.size() == 1 ? Step::First : Step::Second;
}

std::optional<ComaSize> ComaFromPoints(const FitsHeader& header, QPointF a, QPointF b)
{
    const auto t = CalcTailpa(header, a.x(), a.y(), b.x(), b.y());
    if (!t)
        return std::nullopt;
    // The separation is in degrees: 0.05 becomes 3.0 arcminutes. Points 30 by 40 pixels apart give
    // a radius of 25.
    return ComaSize { RoundHalfAway(t->separation * 60.0, 1),
        std::hypot(b.x() - a.x(), b.y() - a.y()) / 2.0 };
}

std::optional<TailSize> TailFromPoints(const FitsHeader& header, QPointF comet, QPointF end)
{
    const auto t = CalcTailpa(header, comet.x(), comet.y(), end.x(), end.y());
    if (!t)
        return std::nullopt;
    return TailSize { RoundHalfAway(t->separation, 2), RoundedPa(t->pa) };
}
