/*
 * Wraps CometObsInf for windows: a bad site, date or time ends in a message box and nullopt
 * instead of an exception.
 */
#include "observation/sitecircumstances.h"

#include "common/dialogs.h"
#include "ephemeris/inputerror.h"

std::optional<ObsCircumstances> CircumstancesAt(const SiteLocation& site, const QString& comet,
    const QString& date, const QString& time, SkyPlace* j2000)
{
    if (!site.error.isEmpty()) {
        InfoDialog(1, QStringLiteral("Input error"), site.error);
        return std::nullopt;
    }
    try {
        const ObsCircumstances c = CometObsInf(comet, date, time, site.lon, site.lat, site.elev);
        // Reached only after the circumstances succeeded, so a failure there leaves the caller's
        // place unchanged.
        if (j2000)
            *j2000 = j2000rade(c.comet.ra, c.comet.de, date, time);
        return c;
    } catch (const InputError& e) {
        InfoDialog(1, QStringLiteral("Input error"), e.message());
        return std::nullopt;
    }
}
