#include "planner/seasonmap.h"

#include "planner/plannercomets.h"

#include <algorithm>

SeasonMap SeasonMapFor(const PlannerSite& site, const PlannerLimits& limits, const QDateTime& start,
    const QString& comets, const CatalogueSnapshot& catalogue, int weeks)
{
    SeasonMap map;
    for (int w = 0; w < weeks; ++w)
        map.dates << start.addDays(7 * w);
    for (const PlannerComet& c : LoadPlannerComets(comets, catalogue)) {
        SeasonRow row { c.destig, {} };
        bool seen = false;
        bool unreadable = c.entry.elements.isEmpty();
        if (!unreadable) {
            for (const QDateTime& date : map.dates) {
                row.cells << EphemRowFor(c.entry, date, site, limits);
                seen = seen || row.cells.last().outcome == RowOutcome::Row;
                unreadable = unreadable || row.cells.last().outcome == RowOutcome::NoElements;
            }
        }
        if (unreadable)
            map.missing << c.destig;
        if (seen)
            map.rows << row;
    }
    return map;
}

CellColour SeasonColour(const EphemRow& cell, const PlannerLimits& limits)
{
    CellColour colour;
    if (cell.outcome == RowOutcome::NoDarkness) {
        colour.kind = CellColour::NoDarkness;
        return colour;
    }
    if (cell.outcome != RowOutcome::Row)
        return colour;
    colour.kind = CellColour::Shown;
    const double brightness = std::clamp((limits.magLimit - cell.mag) / 8.0, 0.0, 1.0);
    colour.hue = 240.0 * (1.0 - brightness);
    const double span = 60.0 - limits.altLimit;
    const double height
        = span > 0 ? std::clamp((cell.alt - limits.altLimit) / span, 0.0, 1.0) : 1.0;
    colour.value = 0.4 + 0.6 * height;
    return colour;
}
