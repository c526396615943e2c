// Comparison stars picked on the finder chart, and the coma and tail
// measured on it: the bookkeeping of the visual window, kept out of the
// widget.
#pragma once

#include "imaging/fitscards.h"
#include "records/refstar.h"
#include "visual/finderchart.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <optional>

// The picked stars: the records handed to the star dialog and the reduction
// (`refstars`, in picking order), each with the chart position of its star
// beside it. The star dialog keeps the number and order of the records, so
// the positions still match after an edit there; a Shift-click on a star
// removes every record picked on it.
class ChartPicks {
public:
    const RefStars& refstars() const { return refstars_; }
    // positions()[i] is the chart position of refstars()[i]; a position of
    // NaN when it is no longer known.
    const QList<QPointF>& positions() const { return positions_; }

    void add(const RefStar& record, QPointF position);
    // Whether some record was picked on the star at `position`.
    bool isPicked(QPointF position) const;
    // Removes every record picked on the star at `position`; returns how many.
    int removeAt(QPointF position);
    // The star dialog's result. An empty result clears everything. A result
    // of the same length keeps the positions in order; any other length
    // keeps the records without positions.
    void replace(const RefStars& result);
    void clear();

private:
    RefStars refstars_;
    QList<QPointF> positions_;
};

// Index of the pickable star nearest to the click (x, y) whose position lies
// strictly within 50 chart pixels of it in x and in y (by squared distance;
// on a tie the later star wins); -1 when there is none.
int NearestChartStar(const QList<ChartStar>& stars, double x, double y);

// An Argelander degree as typed: a finite number; nothing otherwise.
std::optional<double> ReadDegree(const QString& text);

// The record of a star picked with `degree`: "o", the degree, the star's
// magnitude, its B-V, the altitude (degrees, 2 decimals), its designation and
// an empty magnitude source.
RefStar PickRecord(const ChartStar& star, double degree, double altitude);

// Altitude in degrees (2 decimals) of the star at chart position (x, y) for
// a UT date "YYYY/MM/DD", time "HH:MM" and site (longitude east, latitude,
// degrees): StarAlt of the J2000 position that the chart header gives.
// Nothing when the position has no sky position or a text cannot be read.
std::optional<double> PickAltitude(const FitsHeader& header, double x, double y,
    const QString& date, const QString& time, double longitude, double latitude);

// The two-click coma measurement: a click with no point or one point adds
// it; a click with two points starts a new measurement with it.
class ComaMeasure {
public:
    enum class Step { First, Second, Restart };
    Step add(QPointF point);
    void clear() { points_.clear(); }
    const QList<QPointF>& points() const { return points_; }

private:
    QList<QPointF> points_;
};

// The coma from its two chart points: the angular distance between them in
// arcminutes rounded to 1 decimal, and the radius of the circle drawn round
// the comet (half their distance in chart pixels). Nothing when a point has
// no sky position.
struct ComaSize {
    double arcmin = 0.0;
    double radius = 0.0;
};
std::optional<ComaSize> ComaFromPoints(const FitsHeader& header, QPointF a, QPointF b);

// The tail from the comet's chart position to its end: length in degrees
// rounded to 2 decimals and the position angle rounded to a whole number
// taken modulo 360 (0..359). Nothing when a point has no sky position.
struct TailSize {
    double degrees = 0.0;
    int pa = 0;
};
std::optional<TailSize> TailFromPoints(const FitsHeader& header, QPointF comet, QPointF end);
