// The finder chart of the visual workspace: its parameters (centre, field,
// limiting magnitude, catalogue, comet position), the chart built from
// catalogue rows through a synthetic tangent-plane header, the comet's chart
// position, the scale bar and the size of the star discs.
//
// The chart is 2048 x 1536 chart pixels, x to the west (east on the left),
// y to the south (north at the top), square pixels of field / 2048 degrees.
// Chart positions are those of SkyProjection on ChartHeader (the reference
// pixel (1024, 768) is the chart centre).
#pragma once

#include "imaging/fitscards.h"
#include "stars/stardata.h"

#include <QList>
#include <QString>
#include <QStringList>

inline constexpr double kChartWidth = 2048.0; // chart pixels
inline constexpr double kChartHeight = 1536.0;

// Positions in the chart parameters (`mapparam`), a list of texts.
enum MapItem {
    MapRa = 0, // chart centre RA, degrees (2 decimals)
    MapDe, // chart centre Dec, degrees (2 decimals)
    MapField, // field, degrees (the chart's width)
    MapLimit, // limiting magnitude
    MapCatalogue, // "TYC-2" or "UCAC4"
    MapCometRa, // comet RA, degrees (2 decimals)
    MapCometDe, // comet Dec, degrees (2 decimals)
    MapComet, // comet designation
    MapItems
};

// Limiting magnitude of a chart for a comet of predicted magnitude `mag`:
// mag + 2 rounded to the nearest half magnitude (halves away from zero),
// held to 6 .. 18. A held value is written as a whole number ("6", "18"),
// any other in the plain number form ("13.0", "12.5"). A magnitude that is
// not a number gives "18".
QString ChartLimit(double mag);

// "TYC-2" for a limit of 12 or less, otherwise "UCAC4".
QString ChartCatalogue(double limit);

// The chart field of the selected instrument, degrees (2 decimals).
struct ChartFieldResult {
    double field = 0.0;
    QString error; // text of an "Input error" box naming the setting; empty when fine
    bool ok() const { return error.isEmpty(); }
};
// `telescope` and `eyepiece` are the selected records of settings.dat
// (telescope: name, type, aperture, focal length, fixed zoom, fixed field;
// eyepiece: name, focal length, apparent field). "Naked Eye": 10.0. A
// telescope with a focal length: eyepiece apparent field / (telescope focal
// length / eyepiece focal length). A telescope with a fixed zoom: its fixed
// field. Eyepiece values are read only when used. Refused (error set): a
// telescope with neither focal length nor fixed zoom, a focal length, fixed
// field, eyepiece focal length or apparent field that is not a number above
// 0, and a field that rounds to 0.
ChartFieldResult ChartField(const QStringList& telescope, const QStringList& eyepiece);

// New chart parameters for a comet at J2000 (raHours h, de degrees): the
// centre and the comet position both RA x 15 and Dec rounded to 2 decimals.
QStringList NewMapParams(double raHours, double de, double field, const QString& limit,
    const QString& catalogue, const QString& comet);

// Whether the chart must be made anew for `comet` at `date` and `time`: no
// parameters yet, parameters of another comet, or another date or time than
// those of the last chart.
bool ChartOutdated(const QStringList& mapparam, const QString& comet, const QString& date,
    const QString& time, const QString& lastDate, const QString& lastTime);

// The texts of the "Map parameters" dialog (centre RA, centre Dec, size,
// limit): RA a number 0..360, Dec -90..90, size above 0 and at most 90, the
// limit a number. Returns the text of an "Input error" box naming the first
// field that fails, or an empty text.
QString MapParamsError(
    const QString& ra, const QString& de, const QString& size, const QString& limit);

// A pickable chart star: chart position, magnitude, designation, B-V.
struct ChartStar {
    double x = 0.0;
    double y = 0.0;
    double mag = 0.0;
    QString designation; // "TYC 866-1047-1", "APASS <first column>"
    double bv = 0.0;
};

// A supplementary chart star (UCAC4): chart position and magnitude.
struct ChartDot {
    double x = 0.0;
    double y = 0.0;
    double mag = 0.0;
};

// The chart: its header, its stars and the catalogue rows to keep.
struct ChartMap {
    FitsHeader header; // empty when the parameters do not read as numbers
    QList<ChartStar> pickable;
    QList<ChartDot> supplementary;
    ChartRows cache; // `vizdata`; no parameters (empty mapparam) when nothing is kept
};

// Whether the cached rows serve the chart parameters `mapparam`: the cache
// has parameters with the same centre (as numbers), a field at least as
// large, a limit at least as high and the same catalogue.
bool ChartCacheServes(const ChartRows& cache, const QStringList& mapparam);

// The chart of `mapparam` (at least MapCatalogue + 1 items). The rows come
// from `vizdata` when it serves the parameters, otherwise from readTYC
// ("TYC-2") or readUCAC ("UCAC4"). A download without a single data line
// (failed or empty) is not kept as the cache.
//
// Rows: when an answer has a column heading (the line naming "_RAJ2000"),
// columns are found by their names (the service may answer in catalogue
// order) and, with the dashes line under the heading, cut at its fixed
// positions; other lines, "#" comments and empty lines are not rows. Local
// lines (no heading) skip what IsVizierDataLine rejects and are split at
// white space in the order RA, Dec, ... after a leading column.
//   TYC-2: RA, Dec, VT, BT, TYC1, TYC2, TYC3; B-V = 0.85 (BT - VT),
//          designation "TYC " TYC1 "-" TYC2 "-" TYC3.
//   UCAC4 (the APASS list): RA, Dec, V, B-V; designation "APASS " + the
//          first column.
//   Supplementary (the UCAC4 list, online only): RA, Dec, magnitude.
// A row with a needed value that is not a number (or missing: a Tycho-2 row
// without BT) is skipped. Stars are kept when 0 < x < 2048, 0 < y < 1536 and
// magnitude < limit, all strictly. One projection serves every row.
ChartMap GenerateMap(const QStringList& mapparam, const ChartRows& vizdata);

// The stars of already fetched rows (the second half of GenerateMap).
void ChartStarsFromRows(const QStringList& mapparam, const ChartRows& rows, ChartMap& out);

// The comet's chart position: the chart centre (1024, 768) when the centre
// and the comet position are the same texts, otherwise the projection of the
// comet position. Any failure gives the centre.
struct ChartPoint {
    double x = 1024.0;
    double y = 768.0;
};
ChartPoint GetComaXY(const FitsHeader& header, const QStringList& mapparam);

// The scale bar of a chart `field` degrees wide: s = field / 2.2; a whole
// number of degrees when s > 1, else tens of arcminutes (whole part of 6 s,
// times 10), else whole arcminutes, else whole arcseconds (at least 1).
// The bar runs at y = 1496 from x = 2008 leftwards over `length` chart
// pixels.
struct ScaleBar {
    QString label; // "2 deg", "20 arcmin", "5 arcmin", "30 arcsec"
    double length = 0.0; // chart pixels
};
ScaleBar ChartScaleBar(double field);

// Radius in chart pixels of the disc of a star of magnitude `mag` under
// `limit`: 2 x round(limit - mag) + 1, rounded half away from zero.
double DiscRadius(double limit, double mag);
