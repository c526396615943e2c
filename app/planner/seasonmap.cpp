/*
 * Builds a grid of ephemeris rows, comets by weekly dates, and gives single cells their colour.
 * The comets are computed in parallel, each into its own slot, and a sequential pass then sorts
 * the slots into shown rows and missing designations.
 */
#include "planner/seasonmap.h"

#include "catalogue/comet.h"
#include "common/parallel.h"
#include "planner/plannercomets.h"

#include <algorithm>
#include <vector>

SeasonMap SeasonMapFor(const PlannerSite& site, const PlannerLimits& limits, const QDateTime& start,
    const QString& comets, const CatalogueSnapshot& catalogue, int weeks)
{
    SeasonMap map;
    for (int w = 0; w < weeks; ++w)
        map.dates << start.addDays(7 * w);
    // Each comet's row on its own, side by side, then joined in list order.
    struct Line {
        SeasonRow row;
        bool seen = false;
        bool unreadable = false;
    };
    const QStringList designations = PlannerDesignations(comets, catalogue);
    std::vector<Line> lines(designations.size());
    // Each call writes only to lines[k], which was allocated beforehand, and map.dates is complete
    // by now and only read, so neither needs a lock.
    ForEachIndex(designations.size(), [&](qsizetype k) {
        Line& line = lines[k];
        line.row.destig = designations[k];
        comet entry;
        entry.LoadComet(designations[k], catalogue);
        line.unreadable = entry.elements.isEmpty();
        if (line.unreadable)
            return;
        for (const QDateTime& date : map.dates) {
            line.row.cells << EphemRowFor(entry, date, site, limits);
            line.seen = line.seen || line.row.cells.last().outcome == RowOutcome::Row;
            // One NoElements cell marks the comet as missing, but other dates may still set seen,
            // so a designation can be in both missing and rows.
            line.unreadable
                = line.unreadable || line.row.cells.last().outcome == RowOutcome::NoElements;
        }
    });
    for (const Line& line : lines) {
        if (line.unreadable)
            map.missing << line.row.destig;
        if (line.seen)
            map.rows << line.row;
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
    // With a limit of 14, magnitude 10 gives 0.5 and hue 120, while magnitude 6 gives 1 and hue 0.
    const double brightness = std::clamp((limits.magLimit - cell.mag) / 8.0, 0.0, 1.0);
    colour.hue = 240.0 * (1.0 - brightness);
    const double span = 60.0 - limits.altLimit;
    // A limit of 60 degrees or more leaves no span to divide by and gives full brightness. With a
    // limit of 20, an altitude of 40 gives 0.5 and a value of 0.7.
    const double height
        = span > 0 ? std::clamp((cell.alt - limits.altLimit) / span, 0.0, 1.0) : 1.0;
    colour.value = 0.4 + 0.6 * height;
    return colour;
}
