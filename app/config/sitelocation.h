// The observing site of the location selected in the settings.
#pragma once

#include "config/settingsfile.h"

#include <QString>

struct SiteLocation {
    double lon = 0.0; // degrees, east positive
    double lat = 0.0; // degrees
    double elev = 0.0; // metres
    QString name;
    QString error; // empty when all three numbers were read
};

// Longitude, latitude and elevation of the selected location, read in that
// order; at the first that is not a finite number, `error` says so
// ("Latitude of location Home is not a number: "x"") and the values after
// it stay 0.
SiteLocation SelectedSite(const SettingsData& settings);
