// The planner's ephemerides: for each comet and date the best moment of the
// night with the comet's position, distances, magnitude and height, the
// table text built from those rows, and the list of comets standing in the
// sky tonight (for the night diagram).
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class comet;
class CatalogueSnapshot;

// The observing site: longitude east and latitude (deg), UT offset (hours,
// local time minus UT; fractions such as 5.5 are kept).
struct PlannerSite {
    double longitude = 0.0;
    double latitude = 0.0;
    double offset = 0.0;
};

// What makes a row: the depression of the Sun for the limits of darkness
// (deg), the magnitude limit (rows need m1 below it), the altitude limit
// (deg, rows need the altitude above it) and the phase and forward-
// scattering corrections of the magnitude.
struct PlannerLimits {
    double depression = 18.0;
    double magLimit = 50.0;
    double altLimit = -90.0;
    bool phase = false;
    bool forward = false;
};

enum class RowOutcome {
    Row, // the comet is observable: the row's values are set
    NoElements, // no element set, or its line cannot be read
    NoDarkness, // the Sun does not get down to the depression that date
    Faint, // m1 at the best time not below the magnitude limit
    Low, // altitude at the best time not above the altitude limit
};

// One comet on one date. Position, distances, elongation, magnitude and the
// horizon place are those at `best`; RA (h) and Dec (deg) are of date.
struct EphemRow {
    RowOutcome outcome = RowOutcome::NoElements;
    QString name; // the name field of the element set used
    QDateTime best; // UT best moment, whole minutes
    QDateTime local; // best moment on the site's clock (best + full offset)
    double ra = 0.0;
    double de = 0.0;
    double r = 0.0; // AU
    double dist = 0.0; // AU
    double elong = 0.0; // deg
    double mag = 0.0; // m1 minus the chosen phase terms
    double az = 0.0; // deg from south through west, one decimal
    double alt = 0.0; // deg, one decimal
};

// The row of a loaded comet for the UT date of `date` (its time of day
// chooses the element set, as the table's dates do). The best moment is the
// date at 00:00 plus the best time truncated to whole minutes; the comet is
// computed afresh there. Never throws.
EphemRow EphemRowFor(const comet& entry, const QDateTime& date, const PlannerSite& site,
    const PlannerLimits& limits);

// "2012-04-03.90  05:23:09  +12:34:56   1.234  0.988  95 10.5 21:30 ( 123.4, 35.2)\n"
QString EphemRowText(const EphemRow& row);
// The header line above a comet's rows.
QString EphemHeader();

// The ephemeris table.
struct EphemTable {
    QString text; // a block per comet with rows: line end, name, header, rows
    QStringList missing; // designations without usable elements, in list order
};

// The table for the comets of `comets` (empty: every catalogue comet) on
// `steps` dates from `start` every `interval` days. A date without darkness
// gives no row; the comet's later dates are still computed.
EphemTable EphemGen(const PlannerSite& site, const PlannerLimits& limits, int interval, int steps,
    const QDateTime& start, const QString& comets, const CatalogueSnapshot& catalogue);
// The same, reading the catalogue files once.
EphemTable EphemGen(const PlannerSite& site, const PlannerLimits& limits, int interval, int steps,
    const QDateTime& start, const QString& comets);

// A comet in tonight's sky: its designation (from the name of its element
// set) and RA (h), Dec (deg) of date at its best moment.
struct SkyComet {
    QString destig;
    double ra = 0.0;
    double de = 0.0;
};

// The comets of `comets` that have a row on `date`, in list order, with the
// designations no catalogue file knows in `missing` when given.
QList<SkyComet> PlotGen(const PlannerSite& site, const PlannerLimits& limits, const QDateTime& date,
    const QString& comets, const CatalogueSnapshot& catalogue, QStringList* missing = nullptr);
