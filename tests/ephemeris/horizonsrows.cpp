/*
 * Reads reference data for the ephemeris tests, table rows and comet element lines from text
 * files, and measures the angle between two sky positions. A file that cannot be opened gives an
 * empty result, not an error, so callers have to check for it.
 */
#include "horizonsrows.h"

#include "support/workdir.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

QVector<HorizonsRow> readHorizons(const QString& relative)
{
    QVector<HorizonsRow> rows;
    QFile file(testData(relative));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    bool inTable = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line == QLatin1String("$$SOE")) {
            inTable = true;
            continue;
        }
        if (line == QLatin1String("$$EOE"))
            break;
        if (!inTable)
            continue;
        const QStringList f = line.split(u',');
        // Index 16 is the highest one read below, so a shorter line cannot form a row.
        if (f.size() < 17)
            continue;
        rows.append({ f[1].toDouble(), f[4].toDouble(), f[5].toDouble(), f[10].toDouble(),
            f[12].toDouble(), f[14].toDouble(), f[16].toDouble() });
    }
    return rows;
}

QString sampleElements(const QString& name, const QString& relative)
{
    QFile file(testData(relative));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        // The name starts at index 102. The line returned still has its line end.
        if (line.mid(102).startsWith(name))
            return line;
    }
    return {};
}

double separationDeg(double ra1, double de1, double ra2, double de2)
{
    constexpr double rad = std::numbers::pi / 180.0;
    const double c = std::sin(de1 * rad) * std::sin(de2 * rad)
        + std::cos(de1 * rad) * std::cos(de2 * rad) * std::cos((ra1 - ra2) * rad);
    // Rounding can lift the cosine of equal positions just above 1, where acos would give NaN.
    return std::acos(std::clamp(c, -1.0, 1.0)) / rad;
}
