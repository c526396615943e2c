// The planner's entry fields read for an action, with a message naming the
// field that cannot be read.
#pragma once

#include "planner/ephemgen.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The fields as typed.
struct PlannerFields {
    QString start; // "2012/4/3"
    QString interval; // days
    QString steps;
    QString magLimit; // empty: no magnitude limit (50)
    QString altLimit; // empty: -90 for tables, 5 for the diagram
    int twilight = 0; // 0 astronomical, 1 nautical, 2 civil
    bool phase = false;
    bool forward = false;
    QStringList location; // name, longitude, latitude, elevation, UT offset
};

enum class PlannerAction { Ephemeris, Diagram, SeasonMap };

// The fields read for an action: a message (InfoDialog type 1 with `title`)
// when one cannot be read.
struct PlannerInput {
    bool ok = false;
    QString title;
    QString message;

    QString siteName;
    PlannerSite site;
    PlannerLimits limits;
    QDateTime start; // UT
    int interval = 7;
    int steps = 4;
    QString magLimitText; // the limit as the diagram's title shows it
};

// Reads the fields for `action`: the start date always, interval and steps
// for the table, the limits and the location's longitude, latitude and UT
// offset. The diagram uses the civil depression whatever the twilight choice.
PlannerInput ReadPlannerFields(const PlannerFields& fields, PlannerAction action);
