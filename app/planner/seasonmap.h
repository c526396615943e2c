// The season map: for each comet, the ephemeris row of 53 weekly dates,
// coloured by magnitude and height so that a year of observability reads at
// a glance.
#pragma once

#include "planner/ephemgen.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVector>

class CatalogueSnapshot;

inline constexpr int kSeasonWeeks = 53;

struct SeasonRow {
    QString destig;
    QVector<EphemRow> cells; // one per date of SeasonMap::dates
};

struct SeasonMap {
    QVector<QDateTime> dates; // the start and every 7 days after it
    QList<SeasonRow> rows; // comets with at least one row, in list order
    QStringList missing; // designations without usable elements
};

// The map of the comets of `comets` (empty: every catalogue comet) from
// `start`, each cell EphemRowFor of that comet and date.
SeasonMap SeasonMapFor(const PlannerSite& site, const PlannerLimits& limits, const QDateTime& start,
    const QString& comets, const CatalogueSnapshot& catalogue, int weeks = kSeasonWeeks);

// The colour of a cell: light grey without darkness, white when the comet
// does not pass a limit; otherwise a hue from red (magnitude limit - 8 or
// brighter, 0 deg) to blue (at the limit, 240 deg) and a brightness from 0.4
// (at the altitude limit) to 1.0 (60 deg and higher).
struct CellColour {
    enum Kind { NoDarkness, NotShown, Shown };
    Kind kind = NotShown;
    double hue = 0.0; // deg, 0..240
    double value = 1.0; // 0.4..1
};
CellColour SeasonColour(const EphemRow& cell, const PlannerLimits& limits);
