/*
 * Gathers the sky circumstances of an observation and reduces star estimates to a comet magnitude.
 * ProcessObs corrects each used star for extinction relative to the comet, fits a line over the
 * degrees and samples it for the plot. Its refusals travel in the error text, whereas CometObsInf
 * lets an InputError from the Moon and Sun calculations out. MeanStar and DeviationText work as a
 * pair: the mean offset from the first is the reference for the second.
 */
#include "observation/reduction.h"

#include "catalogue/cataloguefiles.h"
#include "common/numread.h"
#include "common/numtext.h"
#include "ephemeris/inputerror.h"
#include "orbcore/orbcore.h"

#include <QStringView>
#include <algorithm>
#include <cmath>
#include <limits>

ObsCircumstances CometObsInf(const QString& destig, const QString& date, const QString& time,
    double longitude, double latitude, double elevation)
{
    (void)elevation;
    ObsCircumstances result;
    // The Moon and the Sun are computed outside the try below, so an InputError raised here
    // reaches the caller instead of just ending the element scan.
    const MoonPlace moon = calcMoon(date, time, longitude, latitude);
    result.moonAlt = RoundHalfAway(moon.alt, 1);
    result.moonIllum = RoundHalfAway(moon.illum, 2);
    result.sunAlt = RoundHalfAway(calcSun(date, time, longitude, latitude).alt, 1);

    const QStringList options { QStringLiteral("comet"), QStringLiteral("extend") };
    QStringList lines = MatchingLines(QString::fromLatin1(kElementsPath), destig);
    // Custom lines are appended last so that they override the standard elements for the same
    // designation.
    lines += MatchingLines(QString::fromLatin1(kCustomElementsPath), destig);
    for (const QString& line : lines) {
        try {
            // Works on a copy, so a line that fails halfway through leaves the last good comet and
            // its elementLine untouched and matching.
            ephem next = result.comet;
            next.readdb(line);
            next.compute(date, time, options, longitude, latitude);
            result.comet = next;
            result.elementLine = line;
        } catch (const InputError&) {
            break;
        }
    }
    result.comet.name = result.comet.name.trimmed();
    return result;
}

Extinction extcalc(const QString& extinction, double altitude, double elevation)
{
    if (extinction == QLatin1String(kNoExtinction))
        return {};
    // These defaults stand for every season text other than the two tested below.
    double coefficient = 0.05;
    QString code = QStringLiteral("a");
    if (extinction == QLatin1String("Winter")) {
        coefficient = 0.035;
        code = QStringLiteral("w");
    } else if (extinction == QLatin1String("Summer")) {
        coefficient = 0.065;
        code = QStringLiteral("s");
    }
    return { orbcore::extcalc(coefficient, altitude, elevation), code };
}

bool DegreeUsable(double degree)
{
    return std::isfinite(degree) && std::abs(degree) <= 99.0;
}

namespace {

// "Star nr. 2 (TYC 1234-56-1)": the row number the star dialog shows.
QString StarName(int row, const RefStar& star)
{
    QString text = QStringLiteral("Star nr. %1").arg(row);
    if (!star.designation.trimmed().isEmpty())
        text += QStringLiteral(" (%1)").arg(star.designation.trimmed());
    return text;
}

// Starts from a fresh result, so the lists filled before the refusal do not reach the caller.
VisualReduction Refused(const QString& error)
{
    VisualReduction refused;
    refused.error = error;
    return refused;
}

} // namespace

VisualReduction ProcessObs(
    const RefStars& refstars, const QString& extinction, double cometalt, double elevation)
{
    VisualReduction result;
    const bool season = extinction != QLatin1String(kNoExtinction);
    double cometCorrection = 0.0;
    if (season) {
        const Extinction comet = extcalc(extinction, cometalt, elevation);
        cometCorrection = comet.mag;
        result.code = comet.code;
    }

    int row = 0;
    for (const RefStar& star : refstars) {
        // Unused stars count too, so the number matches the row: with the flags "o", "c", "" and
        // "o", the last star is number 3.
        if (star.flag != QLatin1String("c"))
            ++row;
        if (star.flag != QLatin1String("o"))
            continue;
        if (!DegreeUsable(star.value)) {
            return Refused(QStringLiteral("%1: the Argelander degree must be a number "
                                          "from -99 to 99.")
                               .arg(StarName(row, star)));
        }
        double starCorrection = 0.0;
        // Altitudes are read only when a season is chosen; without one, an empty or unreadable
        // altitude does no harm.
        if (season) {
            const std::optional<double> alt = ReadNumber(star.alt);
            if (!alt) {
                return Refused(QStringLiteral("%1: the altitude \"%2\" is not a number; "
                                              "extinction needs the altitude of every "
                                              "used star.")
                                   .arg(StarName(row, star), star.alt));
            }
            if (*alt < 0.0) {
                return Refused(QStringLiteral("%1: the altitude %2 is below the horizon; "
                                              "extinction cannot be computed for it.")
                                   .arg(StarName(row, star), PlainNumber(*alt)));
            }
            starCorrection = extcalc(extinction, *alt, elevation).mag;
        }
        result.x << star.value;
        // Only the difference in extinction matters: a star of 7.00 dimmed by 0.30, with the comet
        // dimmed by 0.20, counts as 7.10.
        result.y << star.mag + starCorrection - cometCorrection;
        result.designations << star.designation;
    }
    // Guards the division by count and the dereferenced minimum and maximum below, which need at
    // least one star.
    if (result.x.isEmpty())
        return Refused(QStringLiteral("No reference star is used in the estimate."));

    // Least squares with centred sums: slope = Sxy / Sxx, which also covers
    // equal degrees (Sxx = 0: slope 0, the line through the mean).
    const auto count = static_cast<double>(result.x.size());
    double meanX = 0.0;
    double meanY = 0.0;
    for (qsizetype i = 0; i < result.x.size(); ++i) {
        meanX += result.x[i];
        meanY += result.y[i];
    }
    meanX /= count;
    meanY /= count;
    double sxx = 0.0;
    double sxy = 0.0;
    for (qsizetype i = 0; i < result.x.size(); ++i) {
        const double dx = result.x[i] - meanX;
        sxx += dx * dx;
        sxy += dx * (result.y[i] - meanY);
    }
    // Degrees -2 and 3 with magnitudes 6.0 and 7.0 have means 0.5 and 6.5, so Sxx = 12.5, Sxy =
    // 2.5 and the slope is 0.2; the line then meets degree 0 at 6.5 - 0.2 * 0.5 = 6.4.
    result.slope = sxx > 0.0 ? sxy / sxx : 0.0;
    result.mag = meanY - result.slope * meanX;

    const auto [minIt, maxIt] = std::minmax_element(result.x.cbegin(), result.x.cend());
    const double minX = *minIt;
    const double maxX = *maxIt;
    for (int i = 0;; ++i) {
        // Computed from i rather than by repeated adding, so rounding errors do not build up.
        // DegreeUsable bounds the loop: from -99 to 99 it takes about 9900 steps. Equal degrees
        // give no line points at all.
        const double t = minX + i * 0.02;
        if (!(t < maxX))
            break;
        result.lineX << t;
        result.lineY << result.mag + t * result.slope;
    }
    return result;
}

double MeanStar(const RefStars& stars)
{
    double sum = 0.0;
    int count = 0;
    for (const RefStar& star : stars) {
        if (star.flag != QLatin1String("o"))
            continue;
        sum += star.value - star.mag;
        ++count;
    }
    // NaN rather than 0, because 0 would be a valid mean offset.
    return count > 0 ? sum / count : std::numeric_limits<double>::quiet_NaN();
}

QString DeviationText(double mean, double value, double mag)
{
    // Positive when the star's own offset is below the mean: mean 3.25, value 12.30 and magnitude
    // 9.10 give 0.05. Adding 0.0 turns a negative zero into a positive one.
    const double deviation = RoundHalfAway(mean - (value - mag), 2) + 0.0; // no "-0.00"
    return QStringLiteral("%1 mag").arg(deviation, 4, 'f', 2);
}
