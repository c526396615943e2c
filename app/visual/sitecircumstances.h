// The circumstances of an observation seen from the selected site, with the
// "Input error" message when the date or time cannot be read.
#pragma once

#include "config/sitelocation.h"
#include "ephemeris/ephem.h"
#include "visual/reduction.h"

#include <optional>

// CometObsInf for `comet` at `date` and `time` from `site`; with `j2000`, also
// the comet's J2000 place. An unreadable date or time shows "Input error"
// with the reason and gives nullopt. `site.error` is not looked at: callers
// decide whether an unreadable location stops them.
std::optional<ObsCircumstances> CircumstancesAt(const SiteLocation& site, const QString& comet,
    const QString& date, const QString& time, SkyPlace* j2000 = nullptr);
