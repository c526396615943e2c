#include "planner/nightdiagram.h"

#include "common/numtext.h"
#include "common/parallel.h"
#include "ephemeris/ephem.h"
#include "orbcore/orbcore.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Hours reduced to 0 <= t < 24.
double clockHour(double hours)
{
    const double t = std::fmod(hours, 24.0);
    const double reduced = t < 0 ? t + 24.0 : t;
    return reduced >= 24.0 ? 0.0 : reduced;
}

constexpr double kSolarToSidereal = 0.997269567;

} // namespace

NightTimes GenerateTimes(
    int year, int month, int day, double hour, double longitude, double latitude, double offset)
{
    constexpr double depressions[4] = { 0.833, 6.0, 12.0, 18.0 };
    double evening[4], morning[4];
    bool darkAllDay[4];
    NightTimes night;
    for (int k = 0; k < 4; ++k) {
        const DarkLimits limits
            = darknessLimits(year, month, day, hour, longitude, latitude, depressions[k]);
        darkAllDay[k] = limits.kind == DarkLimits::DarkAllDay;
        double ev = limits.evening, mo = limits.morning;
        // Without a crossing both limits stay at the Sun's lower transit
        // (riseset's value) when the Sun stays above the depression, and go
        // to noon, twelve hours earlier, when it stays below.
        if (darkAllDay[k])
            ev = mo = limits.evening - 12.0;
        evening[k] = clockHour(ev + offset);
        morning[k] = clockHour(mo + offset);
        if (k == 0) {
            night.sunSets = limits.kind != DarkLimits::NeverDark;
            night.sunRises = !darkAllDay[k];
        }
    }
    night.times = { evening[0], evening[1], evening[2], evening[3], morning[3], morning[2],
        morning[1], morning[0] };

    // Hours since sunset: past midnight from the first time that runs back;
    // a morning limit the Sun stays below all day ends the night (24 h).
    double past = 0.0;
    night.elapsed[0] = 0.0;
    for (int i = 1; i < 8; ++i) {
        if (night.times[i] + 0.1 < night.times[i - 1])
            past = 24.0;
        double e = night.times[i] - night.times[0] + past;
        if (i >= 4 && darkAllDay[7 - i])
            e = 24.0;
        night.elapsed[i] = std::clamp(e, night.elapsed[i - 1], 24.0);
    }
    if (!night.sunSets)
        night.elapsed.fill(0.0);
    return night;
}

QList<DiagCurve> DiagPlotList(int year, int month, int day, double longitude, double latitude,
    double offset, const NightTimes& night, const QList<SkyComet>& comets, int width, int height)
{
    const double length = night.elapsed[7];
    const double sunset = night.times[0];
    const int hh = static_cast<int>(sunset);
    const int mm = static_cast<int>((sunset - hh) * 60.0);
    const QDateTime ut = QDateTime(QDate(year, month, day), QTime(hh, mm), Qt::UTC)
                             .addSecs(-std::llround(offset * 3600.0));
    const double utHour = ut.time().hour() + ut.time().minute() / 60.0;
    const double lst0 = orbcore::lst(
        longitude, orbcore::jday(ut.date().year(), ut.date().month(), ut.date().day(), utHour))
                            .lst;
    const double step = length / width / kSolarToSidereal; // sidereal hours per column
    std::vector<DiagCurve> curves(comets.size());
    ForEachIndex(comets.size(), [&](qsizetype k) {
        const SkyComet& c = comets[k];
        DiagCurve& curve = curves[k];
        curve.destig = c.destig;
        if (!(length > 0))
            return;
        const orbcore::FixedBody body = orbcore::fixedbody(c.ra, c.de, latitude);
        // Refraction lifts a comet at -5.2 deg or lower by 0.01 deg at most
        // (its formula's pole lies at -5.11 deg): where the comet stands
        // lower than -6 deg it cannot reach the picture, and its altitude is
        // not taken.
        const double reach = orbcore::hourAngleReach(body, -6.0);
        // The hour angle taken to -pi..pi by adding a turn below -pi (the
        // raw angle lies above -3 pi): off the exact remainder by rounding
        // only, far less than the margin.
        const double limit = reach + 1e-9;
        curve.x.reserve(width);
        curve.y.reserve(width);
        double lst = lst0;
        for (int j = 0; j < width; ++j) {
            lst += step;
            const double raw = orbcore::rawHourAngle(body, lst);
            const double h = raw < -M_PI ? raw + 2 * M_PI : raw;
            if (std::abs(h) > limit)
                continue;
            const double alt = orbcore::objaltAtHourAngle(body, raw);
            if (alt > 0) {
                curve.x << j + 1;
                curve.y << (90.0 - alt) * height / 90.0;
            }
        }
    });
    return QList<DiagCurve>(curves.begin(), curves.end());
}

DiagPicture GenerateDiag(const NightTimes& night, int width, int height)
{
    DiagPicture p;
    const auto& e = night.elapsed;
    const double perHour = e[7] > 0 ? width / e[7] : 0.0;
    p.columns[0] = 0;
    double running = 0.0;
    for (int i = 0; i < 6; ++i) {
        running += (e[i + 1] - e[i]) * perHour;
        p.columns[i + 1] = static_cast<int>(RoundHalfAway(running, 0));
    }
    p.columns[7] = width;
    p.rows = { 0, height - 3 * (height / 9), height - height / 9, height };
    constexpr double red[3] = { 0.8, 0.9, 1.0 };
    constexpr double greenBlue[7] = { 0.9, 0.87, 0.83, 0.8, 0.83, 0.87, 0.9 };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 7; ++c)
            p.colours[r][c] = { red[r], greenBlue[c], greenBlue[c] };

    if (perHour > 0) {
        const int first = static_cast<int>(night.times[0]) + 1;
        for (int k = 0;; ++k) {
            const double since = first - night.times[0] + k;
            if (since > e[7])
                break;
            p.ticks << HourTick { (first + k) % 24,
                static_cast<int>(RoundHalfAway(since * perHour, 0)) };
        }
    }
    return p;
}

CurveLabel LabelPlace(const DiagCurve& curve, int width)
{
    CurveLabel label;
    if (curve.y.isEmpty())
        return label;
    const auto top = std::min_element(curve.y.cbegin(), curve.y.cend());
    const qsizetype i = top - curve.y.cbegin();
    label.x = curve.x[i];
    label.y = *top;
    const double margin = width / 6.6;
    label.align = label.x < margin ? CurveLabel::Left
        : label.x > width - margin ? CurveLabel::Right
                                   : CurveLabel::Centre;
    return label;
}

QList<QPair<QVector<double>, QVector<double>>> CurveRuns(const DiagCurve& curve)
{
    QList<QPair<QVector<double>, QVector<double>>> runs;
    for (qsizetype i = 0; i < curve.x.size(); ++i) {
        if (i == 0 || curve.x[i] - curve.x[i - 1] > 1.0)
            runs.append(QPair<QVector<double>, QVector<double>>());
        runs.last().first << curve.x[i];
        runs.last().second << curve.y[i];
    }
    return runs;
}
