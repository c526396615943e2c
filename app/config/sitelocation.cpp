/*
 * Turns the selected location record, name first and then three numbers, into a site, stopping at
 * the first number it cannot use.
 */
#include "config/sitelocation.h"

#include <cmath>

SiteLocation SelectedSite(const SettingsData& settings)
{
    const QStringList loc = settings.selection.value(0);
    SiteLocation site;
    site.name = loc.value(0);
    const char* labels[] = { "Longitude", "Latitude", "Altitude(m)" };
    double* values[] = { &site.lon, &site.lat, &site.elev };
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        *values[i] = loc.value(i + 1).trimmed().toDouble(&ok);
        // With nothing selected, the empty longitude ends the loop here. "nan" and "inf" do parse,
        // hence the second test.
        if (!ok || !std::isfinite(*values[i])) {
            site.error = QStringLiteral("%1 of location %2 is not a number: \"%3\"")
                             .arg(QLatin1String(labels[i]), site.name, loc.value(i + 1));
            return site;
        }
    }
    return site;
}
