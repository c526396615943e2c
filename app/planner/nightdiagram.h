// The night diagram's data: the local times of sunset, twilight and
// sunrise, each comet's altitude curve in picture cells, and the background
// bands with the whole-hour ticks. The window paints the picture.
#pragma once

#include "planner/ephemgen.h"

#include <QList>
#include <QString>
#include <QVector>

#include <array>

// The picture of the night: X columns (time) by Y rows (altitude, y = 0 at
// 90 deg, y = Y at the horizon).
inline constexpr int kDiagWidth = 1674;
inline constexpr int kDiagHeight = 768;

// The night at a site on a date.
struct NightTimes {
    // Local clock hours (0 <= t < 24) of: sunset, end of civil, nautical and
    // astronomical twilight, start of astronomical, nautical and civil
    // twilight, sunrise. A limit the Sun does not cross lies at the Sun's
    // lower transit when the Sun stays above it, at noon when it stays below.
    std::array<double, 8> times {};
    // Hours since sunset of each time, never decreasing; elapsed[7] is the
    // length of the night (24 when the Sun does not rise).
    std::array<double, 8> elapsed {};
    bool sunSets = true; // false: the Sun stays above the horizon all day
    bool sunRises = true; // false: the Sun stays below the horizon all day
};

// The night of the date (year, month, day, hour of the Sun used, UT) at a
// site (longitude east, latitude, deg) whose clock is UT + `offset` hours.
// Depressions 0.833 (sunset), 6, 12 and 18 deg.
NightTimes GenerateTimes(
    int year, int month, int day, double hour, double longitude, double latitude, double offset);

// A comet's altitude over the night in picture cells: points (x, y) for the
// columns where it stands above the horizon, x = 1..X.
struct DiagCurve {
    QString destig;
    QVector<double> x;
    QVector<double> y;
};

// One curve per comet, in list order, from sunset (local date year/month/day
// at the sunset time) over the night's length in X steps.
QList<DiagCurve> DiagPlotList(int year, int month, int day, double longitude, double latitude,
    double offset, const NightTimes& night, const QList<SkyComet>& comets, int width = kDiagWidth,
    int height = kDiagHeight);

struct Rgb {
    double r, g, b; // 0..1
};

// A whole hour of the local clock (0-23) at picture column x.
struct HourTick {
    int hour;
    int x;
};

// The background: 7 columns (sunset to civil dusk, civil to nautical dusk,
// nautical to astronomical dusk, astronomical night, then the morning phases
// mirrored) between the edges columns[0..7], 3 rows (above about 30 deg,
// 10-30 deg, below 10 deg) between rows[0..3], each cell in colours[row][col];
// and the whole hours inside the night.
struct DiagPicture {
    std::array<int, 8> columns {};
    std::array<int, 4> rows {};
    std::array<std::array<Rgb, 7>, 3> colours {};
    QList<HourTick> ticks;
};

DiagPicture GenerateDiag(const NightTimes& night, int width = kDiagWidth, int height = kDiagHeight);

// Where a curve's label goes: above its highest point (the first point of
// smallest y), left-aligned there when x < X/6.6, right-aligned when x >
// X - X/6.6, centred otherwise.
struct CurveLabel {
    enum Align { Left, Centre, Right };
    double x = 0.0;
    double y = 0.0;
    Align align = Centre;
};
CurveLabel LabelPlace(const DiagCurve& curve, int width = kDiagWidth);

// The curve cut into runs of consecutive columns: a comet that sets and
// rises again gets two runs, so no line joins them.
QList<QPair<QVector<double>, QVector<double>>> CurveRuns(const DiagCurve& curve);
