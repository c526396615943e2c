// Comparison stars for an image (StarData) and catalogue lines for the
// finder chart (readUCAC, readTYC), from local catalogue copies when present,
// otherwise from the VizieR service.
#pragma once

#include "imaging/fitscards.h"
#include "imaging/skycoords.h"
#include "stars/starrecords.h"

#include <QStringList>
#include <optional>

// The two settings the queries use (defaults list of settings.dat): entry 8,
// the largest field of a request in degrees (0: no limit), and entry 12,
// whether the request address is shown first ("2").
struct StarQuerySettings {
    double fieldLimit = 0.0;
    bool showUrl = false;
};
StarQuerySettings StarSettingsFromFile();

// The image region a header describes: for a loaded image (NAXIS1 and
// NAXIS2 present) its own width NAXIS1, height NAXIS2 and the sky position of
// pixel (NAXIS1/2, NAXIS2/2); for a header without an image (the chart's)
// width = 2 CRPIX1, height = 2 CRPIX2, centre (CRVAL1, CRVAL2) in degrees. The field is CDELT1 x
// width (signed as the header gives it) when the header has CDELT1 and no CD matrix (a CD matrix
// overrides CDELT); otherwise the flat distance in degrees between the sky positions of pixels (0,
// 0) and (width, height), with the RA difference taken across 0/360 the short way. The field limit
// (when above 0) caps |field|. Nothing when a key is missing or the WCS cannot convert.
struct StarFieldGeometry {
    double width = 0.0;
    double height = 0.0;
    double ra = 0.0;
    double de = 0.0;
    double field = 0.0; // signed as the header gives it, unless capped
};
std::optional<StarFieldGeometry> StarFieldOf(
    const FitsHeader& header, const SkyProjection& projection, double fieldLimit);

// The APASS DR9 stars on the image with a magnitude in source `source`
// (index into MagSources()) below `limit`, projected to pixels and kept when
// 0 < x < width and 0 < y < height. Local copies in "./16-olvekdr10/" then
// "./14-olvekdr10/" are used when complete, otherwise VizieR is asked. With
// Failure::HeaderError the CCD window shows "FITS Header error".
StarSelection StarData(const FitsHeader& header, double limit, int source);
StarSelection StarData(
    const FitsHeader& header, double limit, int source, const StarQuerySettings& settings);

// The online reader on answer lines: skips non-data lines, cuts the fixed
// columns, computes the magnitude, projects and filters. Lines without a
// readable position, or whose position cannot be projected, are skipped.
void VizierStars(const QStringList& lines, const MagSourceInfo& source,
    const SkyProjection& projection, const StarFieldGeometry& geometry, double limit,
    StarSelection& out);

// The local reader: zone files of `dir` in the box of the geometry's
// |field|, magnitude by source from the record's fields (3 B, 4 V, 5 g',
// 6 r', 7 i'), B-V = field 3 - field 4.
void GetLocalApass(const QString& dir, int source, const SkyProjection& projection,
    const StarFieldGeometry& geometry, double limit, StarSelection& out);

// Catalogue rows for the finder chart, with the chart parameters handed back
// unchanged.
struct ChartRows {
    QStringList rows; // APASS (readUCAC) or Tycho-2 (readTYC) lines
    QStringList mapparam; // the chart parameters as given
    QStringList ucacRows; // UCAC4 lines (readUCAC online only)
    ServiceFailure failure; // a failed request (no rows then); Kind::None otherwise
};

// APASS lines (and UCAC4 lines online) of the box `field` degrees wide
// around (ra, de) degrees. Local APASS records become "id RA Dec V B-V".
ChartRows readUCAC(double ra, double de, double field, const QStringList& mapparam);
// Tycho-2 lines; local records become "id RA Dec VT BT TYC1 TYC2 TYC3".
ChartRows readTYC(double ra, double de, double field, const QStringList& mapparam);

// Local record lines rewritten for the chart; malformed records are skipped.
QStringList LocalApassChartLines(const std::vector<QByteArray>& records);
QStringList LocalTycChartLines(const std::vector<QByteArray>& records);
