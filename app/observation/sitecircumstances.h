// The circumstances of an observation seen from the selected site, with the
// "Input error" message when the date or time cannot be read.
#pragma once

#include "config/sitelocation.h"
#include "ephemeris/ephem.h"
#include "observation/reduction.h"

#include <optional>

// CometObsInf for `comet` at `date` and `time` from `site`; with `j2000`, also
// the comet's J2000 place. A location that could not be read (`site.error`)
// or an unreadable date or time shows "Input error" with the reason and
// gives nullopt: nothing is computed for a site taken as 0, 0.
std::optional<ObsCircumstances> CircumstancesAt(const SiteLocation& site, const QString& comet,
    const QString& date, const QString& time, SkyPlace* j2000 = nullptr);
