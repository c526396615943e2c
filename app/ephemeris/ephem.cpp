#include "ephemeris/ephem.h"

#include "ephemeris/datetext.h"
#include "ephemeris/inputerror.h"
#include "orbcore/orbcore.h"

#include <QStringView>
#include <QVarLengthArray>

#include <algorithm>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double dayZero = 2451543.5; // JD of day number 0
constexpr double nodeRate = 3.82394e-05; // precession of the node (deg/day)
constexpr double degrees = 180.0 / std::numbers::pi;

// The blank-separated fields of the columns [from, to) of a line.
QVarLengthArray<QStringView, 8> fieldsOf(QStringView line, qsizetype from, qsizetype to)
{
    QVarLengthArray<QStringView, 8> fields;
    if (from >= line.size())
        return fields;
    const QStringView columns = line.sliced(from, std::min(to, line.size()) - from);
    // QChar::isSpace, with the ASCII characters decided here.
    const auto space = [](QChar c) {
        const char16_t u = c.unicode();
        return u < 128 ? u == ' ' || (u >= '\t' && u <= '\r') : c.isSpace();
    };
    qsizetype i = 0;
    while (i < columns.size()) {
        while (i < columns.size() && space(columns[i]))
            ++i;
        const qsizetype start = i;
        while (i < columns.size() && !space(columns[i]))
            ++i;
        if (i > start)
            fields.append(columns.sliced(start, i - start));
    }
    return fields;
}

bool isDigits(QStringView text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The Sun for a day number: its orbcore position, ecliptic x, y and the
// sine and cosine of the obliquity.
struct Sun {
    orbcore::SunPosition pos;
    orbcore::SunXY xy;
    orbcore::ObliquityTerms obliquity;
};

Sun sunAt(double d, bool forPlaces = true)
{
    const orbcore::SunPosition pos = orbcore::sunpos(d);
    return { pos, orbcore::suncoords(pos.longitude, pos.distance),
        forPlaces ? orbcore::obliquityterms(pos.obliquity) : orbcore::ObliquityTerms {} };
}

// The Sun of a day number; a table computes every comet at the same few
// dates, so the most recent are kept (a pure function of d).
Sun sunOfDay(double d)
{
    constexpr int size = 8;
    thread_local double days[size];
    thread_local Sun suns[size];
    thread_local int used = 0;
    thread_local int next = 0;
    for (int i = 0; i < used; ++i)
        if (days[i] == d)
            return suns[i];
    const Sun sun = sunAt(d);
    days[next] = d;
    suns[next] = sun;
    next = (next + 1) % size;
    used = std::min(used + 1, size);
    return sun;
}

// The orbit prepared from the elements; a computation places the comet up
// to twice and a table computes each comet again at its best time, so the
// last orbit prepared is kept (a pure function of the elements).
orbcore::Orbit preparedOrbit(double q, double e, double w, double incl)
{
    thread_local double made[4] = { std::numeric_limits<double>::quiet_NaN() };
    thread_local orbcore::Orbit orbit {};
    if (!(made[0] == q && made[1] == e && made[2] == w && made[3] == incl)) {
        orbit = orbcore::orbit(q, e, w, incl);
        made[0] = q;
        made[1] = e;
        made[2] = w;
        made[3] = incl;
    }
    return orbit;
}

// The twilight limit (evening or morning) recomputed with the Sun of `d`.
double twilightWith(double d, double longitude, double latitude, double depression, bool evening)
{
    const Sun sun = sunAt(d, false);
    const auto [ra, dec] = orbcore::sunrade(sun.xy.x, sun.xy.y, sun.pos.obliquity);
    const auto [later, earlier]
        = orbcore::riseset(sun.pos.longitude, ra, dec, longitude, latitude, depression);
    return evening ? later : earlier;
}

// A time in hours reduced to 0 <= t < 24.
double hourOfDay(double hours)
{
    const double t = std::fmod(hours, 24.0);
    if (t < 0)
        return t + 24.0 < 24.0 ? t + 24.0 : 0.0;
    return t;
}

} // namespace

void ephem::readdb(const QString& line, double h0Given, double nGiven)
{
    const auto orbit = fieldsOf(line, 14, 81);
    if (orbit.size() != 8)
        throw InputError(
            QStringLiteral("Element line needs eight orbit numbers in columns 14-80: ") + line);
    const int year = readInt(orbit[0]);
    const int month = readInt(orbit[1]);
    const double values[6] = { readReal(orbit[2]), readReal(orbit[3]), readReal(orbit[4]),
        readReal(orbit[5]), readReal(orbit[6]), readReal(orbit[7]) };

    double epoch[3] = { eyear, emonth, eday };
    const QStringView epochText = QStringView(line).mid(81, 9).trimmed();
    if (!epochText.isEmpty()) {
        if (epochText.size() != 8 || !isDigits(epochText))
            throw InputError(QStringLiteral("Element line epoch is not YYYYMMDD: ") + line);
        epoch[0] = readReal(epochText.mid(0, 4));
        epoch[1] = readReal(epochText.mid(4, 2));
        epoch[2] = readReal(epochText.mid(6, 2));
    }

    double magnitude[2] = { h0Given, nGiven };
    if (h0Given == 0 && nGiven == 0) {
        const auto photometry = fieldsOf(line, 90, 102);
        if (photometry.size() < 2)
            throw InputError(
                QStringLiteral("Element line needs H0 and n in columns 90-101: ") + line);
        magnitude[0] = readReal(photometry[0]);
        magnitude[1] = readReal(photometry[1]);
    }

    // Everything was read: only now change the object.
    tyear = year;
    tmonth = month;
    tday = values[0];
    q = values[1];
    e = values[2];
    peri = values[3];
    node = values[4];
    incl = values[5];
    eyear = epoch[0];
    emonth = epoch[1];
    eday = epoch[2];
    h0 = magnitude[0];
    n = magnitude[1];
    name = QStringView(line).mid(102, 57).trimmed().toString();
}

void ephem::compute(const QString& date, const QString& time, const QStringList& options,
    double longitude, double latitude, double /*zone*/, double depression, double epoch)
{
    // The texts of the last call, read: a caller computing one date again
    // (or many comets at one date) passes the same texts.
    thread_local QString lastDate, lastTime;
    thread_local DateHour lastWhen {};
    thread_local QStringList lastOptions;
    thread_local unsigned lastParts = 0;
    if (lastDate.isNull() || date != lastDate || time != lastTime) {
        lastWhen = readDateHour(date, time); // throws before anything is kept
        lastDate = date;
        lastTime = time;
    }
    if (options != lastOptions || lastOptions.isEmpty()) {
        unsigned parts = 0;
        if (options.contains(QStringLiteral("comet")))
            parts |= Comet;
        if (options.contains(QStringLiteral("extend")))
            parts |= Horizon | Angles;
        if (options.contains(QStringLiteral("phasec")))
            parts |= Phasec;
        if (options.contains(QStringLiteral("bestt")))
            parts |= Bestt;
        lastOptions = options;
        lastParts = parts;
    }
    compute(lastWhen, lastParts, longitude, latitude, depression, epoch);
}

void ephem::compute(const DateHour& when, unsigned parts, double longitude, double latitude,
    double depression, double epoch)
{
    const double perihelion = orbcore::jday(tyear, tmonth, tday, 0) - dayZero;
    const double jd = orbcore::jday(when.year, when.month, when.day, when.hour);
    const double d = jd - dayZero;
    const Sun sun = sunOfDay(d);
    if (!(parts & Comet))
        return;
    const orbcore::Orbit orbit = preparedOrbit(q, e, peri, incl);

    // Position, distances and (when asked) magnitude of the comet at day
    // number dn with the Sun of that day.
    const auto place = [&](double dn, const Sun& s, bool magnitude) {
        const double nodeOfDate = node - nodeRate * (365.2422 * (epoch - 2000.0) - dn);
        const auto helio = orbcore::truear(orbit, dn - perihelion, nodeOfDate);
        const auto geo = orbcore::objradec(
            helio.r, helio.longitude, helio.latitude, s.xy.x, s.xy.y, s.obliquity);
        ra = geo.ra;
        de = geo.dec;
        r = helio.r;
        dist = geo.delta;
        if (magnitude)
            mag = h0 + 5.0 * std::log10(dist) + 2.5 * n * std::log10(r);
    };
    // For the best time the comet is placed again below: here only its RA
    // is needed.
    place(d, sun, !(parts & Bestt));

    const double earthSun = sun.pos.distance;
    if (parts & Horizon) {
        const double sidereal = orbcore::lst(longitude, jd).lst;
        const auto [azimuth, altitude] = orbcore::objaltaaz(sidereal, ra, de, latitude);
        az = azimuth;
        alt = altitude;
    }
    if (parts & Angles) {
        elong = std::acos((earthSun * earthSun + dist * dist - r * r) / (2 * earthSun * dist))
            * degrees;
        phase = std::acos((r * r + dist * dist - earthSun * earthSun) / (2 * r * dist)) * degrees;
    }
    if (parts & Phasec) {
        const auto [phaseTerm, forwardTerm] = orbcore::phasec(earthSun, r, dist);
        phasec = phaseTerm;
        forwscac = forwardTerm;
    }
    if (parts & Bestt) {
        const double reference = sun.pos.longitude * degrees + 180.0;
        const DarkLimits limits = darknessLimits(
            when.year, when.month, when.day, when.hour, longitude, latitude, depression);
        // Polar night: the whole UT day is dark and the best time is the
        // comet's transit. Without darkness the limits stay equal (btime 0).
        const bool darkAllDay = limits.kind == DarkLimits::DarkAllDay;
        tz = darkAllDay ? 0.0 : limits.evening;
        tv = darkAllDay ? 24.0 : limits.morning;
        // The limits as hours of the UT day: unreduced, an evening after 24h
        // (sites far west) or a morning before 0h (far east) would make the
        // choice take daylight for darkness.
        btime = darkAllDay
            ? orbcore::transit(reference, longitude, ra, tz, tv)
            : orbcore::transit(reference, longitude, ra, hourOfDay(tz), hourOfDay(tv));
        // The comet at the best time, seen from the Earth of the best time.
        if (!(parts & BestTimeOnly)) {
            const double best = orbcore::jday(when.year, when.month, when.day, btime) - dayZero;
            place(best, sunAt(best), true);
        }
    }
}

namespace {

// The limits depend on the date and the site only, and a table asks for the
// same few dates for every comet: the most recent results are kept.
struct DarkKey {
    double year, month, day, hour, longitude, latitude, depression;
    bool operator==(const DarkKey&) const = default;
};
struct DarkMemo {
    static constexpr int size = 16;
    DarkKey keys[size] {};
    DarkLimits values[size] {};
    int used = 0;
    int next = 0;
};

DarkLimits computeDarknessLimits(double year, double month, double day, double hour,
    double longitude, double latitude, double depression);

} // namespace

DarkLimits darknessLimits(double year, double month, double day, double hour, double longitude,
    double latitude, double depression)
{
    thread_local DarkMemo memo;
    const DarkKey key { year, month, day, hour, longitude, latitude, depression };
    for (int i = 0; i < memo.used; ++i)
        if (memo.keys[i] == key)
            return memo.values[i];
    const DarkLimits limits
        = computeDarknessLimits(year, month, day, hour, longitude, latitude, depression);
    memo.keys[memo.next] = key;
    memo.values[memo.next] = limits;
    memo.next = (memo.next + 1) % DarkMemo::size;
    memo.used = std::min(memo.used + 1, DarkMemo::size);
    return limits;
}

namespace {

DarkLimits computeDarknessLimits(double year, double month, double day, double hour,
    double longitude, double latitude, double depression)
{
    const Sun sun = sunAt(orbcore::jday(year, month, day, hour) - dayZero, false);
    const auto [sunRa, sunDec] = orbcore::sunrade(sun.xy.x, sun.xy.y, sun.pos.obliquity);
    const auto [later, earlier]
        = orbcore::riseset(sun.pos.longitude, sunRa, sunDec, longitude, latitude, depression);
    DarkLimits limits { later, earlier, DarkLimits::Crossing };
    if (later == earlier) {
        // No crossing: the Sun's highest altitude tells which side it stays on.
        limits.kind = 90.0 - std::abs(latitude - sunDec) < -depression ? DarkLimits::DarkAllDay
                                                                       : DarkLimits::NeverDark;
        return limits;
    }
    for (int i = 0; i < 4; ++i) {
        const double dz = orbcore::jday(year, month, day, limits.evening) - dayZero;
        limits.evening = twilightWith(dz + 1.0, longitude, latitude, depression, true);
    }
    for (int i = 0; i < 4; ++i) {
        const double dv = orbcore::jday(year, month, day, limits.morning) - dayZero;
        limits.morning = twilightWith(dv, longitude, latitude, depression, false);
    }
    return limits;
}

} // namespace

HorizonPlace calcSun(const QString& date, const QString& time, double longitude, double latitude)
{
    const DateHour when = readDateHour(date, time);
    const double jd = orbcore::jday(when.year, when.month, when.day, when.hour);
    const auto sun = orbcore::sunpos(jd - dayZero);
    const auto [ra, dec] = orbcore::sunradec(sun.distance, sun.longitude, sun.obliquity);
    const auto [azimuth, altitude]
        = orbcore::objaltaaz(orbcore::lst(longitude, jd).lst, ra, dec, latitude);
    return { azimuth, altitude };
}

MoonPlace calcMoon(const QString& date, const QString& time, double longitude, double latitude)
{
    const DateHour when = readDateHour(date, time);
    const double jd = orbcore::jday(when.year, when.month, when.day, when.hour);
    const double d = jd - dayZero;
    const auto sun = orbcore::sunpos(d);
    const auto moon = orbcore::moonpos(d, sun.obliquity);
    const auto [azimuth, altitude]
        = orbcore::objaltaaz(orbcore::lst(longitude, jd).lst, moon.ra, moon.dec, latitude);
    const double parallax = std::asin(1.0 / moon.distance) * degrees;
    const double topocentric = altitude - parallax * std::cos(altitude / degrees);
    const double elongation
        = std::acos(std::cos(sun.longitude - moon.longitude) * std::cos(moon.latitude));
    const double phaseAngle = std::numbers::pi - elongation;
    return { azimuth, topocentric, (1.0 + std::cos(phaseAngle)) / 2.0 };
}

double StarAlt(double ra, double de, const QString& date, const QString& time, double longitude,
    double latitude)
{
    const DateHour when = readDateHour(date, time);
    const double jd = orbcore::jday(when.year, when.month, when.day, when.hour);
    const auto [raOfDate, deOfDate] = orbcore::appradec(ra, de, jd);
    return orbcore::objaltaaz(orbcore::lst(longitude, jd).lst, raOfDate, deOfDate, latitude)
        .altitude;
}

SkyPlace j2000rade(double ra, double de, const QString& date, const QString& time)
{
    const DateHour when = readDateHour(date, time);
    const double jd = orbcore::jday(when.year, when.month, when.day, when.hour);
    const auto [raJ2000, deJ2000] = orbcore::normradec(ra, de, jd);
    return { raJ2000, deJ2000 };
}
