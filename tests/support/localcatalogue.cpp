/*
 * Sorts stars into 36 declination zones of 5 degrees and writes one text file a zone, a star a
 * line. Both writers collect the lines in a map from zone to text, then hand it to one routine,
 * which writes zones without stars as empty files.
 */
#include "support/localcatalogue.h"

#include <QMap>
#include <algorithm>
#include <cmath>

namespace {

int zoneOf(double de)
{
    // Zone k runs from 5k up to 5k + 5 degrees: -0.1 gives -1, 4.9 gives 0. The clamp keeps +90,
    // which would give 18, in zone 17.
    return std::clamp(int(std::floor(de / 5.0)), -18, 17);
}

// The zone file of zone k, as the program names it: "zm5.txt", "zp0.txt".
QString zoneFile(int k)
{
    return QString::fromLatin1(k < 0 ? "zm" : "zp") + QString::number(std::abs(5 * k))
        + QStringLiteral(".txt");
}

void writeZones(const TempWorkDir& work, const QString& dir, const QMap<int, QByteArray>& zones)
{
    for (int k = -18; k <= 17; ++k)
        work.write(dir + QLatin1Char('/') + zoneFile(k), zones.value(k));
}

} // namespace

void WriteLocalTycho(const TempWorkDir& work, const QList<LocalTycStar>& stars)
{
    QMap<int, QByteArray> zones;
    int n = 1;
    for (const LocalTycStar& s : stars)
        zones[zoneOf(s.de)]
            += QString::asprintf("1-%d-1 %.7f %.7f %.3f %.3f\n", n++, s.ra, s.de, s.vt, s.bt)
                   .toUtf8();
    writeZones(work, QStringLiteral("olvektyc2"), zones);
}

void WriteLocalApass(const TempWorkDir& work, const QList<LocalApassStar>& stars)
{
    QMap<int, QByteArray> zones;
    int n = 1;
    for (const LocalApassStar& s : stars) {
        // With B 13 and V 12 this gives g 12.48, r 11.69 and i 11.29.
        const double g = s.v + 0.6 * (s.b - s.v) - 0.12, r = s.v - 0.42 * (s.b - s.v) + 0.11;
        const double i = r - 0.3 * (s.b - s.v) - 0.1;
        zones[zoneOf(s.de)] += QString::asprintf(
            "%d %.7f %.7f %.3f %.3f %.3f %.3f %.3f\n", n++, s.ra, s.de, s.b, s.v, g, r, i)
                                   .toUtf8();
    }
    writeZones(work, QStringLiteral("16-olvekdr10"), zones);
}
