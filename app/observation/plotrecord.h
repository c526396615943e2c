// What the observation output plots: the Argelander-degree fit of a visual
// estimate, or the growth curve (with Afρ values) of a CCD measurement.
#pragma once

#include <QList>
#include <QString>

// The comet magnitude that marks a growth-curve plot.
inline constexpr double kGrowthCurve = -100.0;

struct PlotRecord {
    QList<double> x {}; // visual: Argelander degrees; CCD: aperture radii at the comet (km)
    QList<double> y {}; // visual: corrected star magnitudes; CCD: comet magnitudes
    QList<double> lineX {}; // visual: x of the fitted line; CCD: the radii again
    QList<double> lineY {}; // visual: y of the fitted line; CCD: the quadratic fit
    double mag = 0.0; // visual: the comet magnitude; CCD: kGrowthCurve
    QString title {}; // comet, date, time and observer code joined by blanks
    QList<double> afrad {}; // CCD: radii below the Afρ limit (km)
    QList<double> afrho {}; // CCD: their Afρ values (cm)

    bool isGrowthCurve() const { return mag == kGrowthCurve; }
};

// The plot title: comet + " " + date + " " + time + " " + observer code.
inline QString PlotTitle(
    const QString& comet, const QString& date, const QString& time, const QString& obscode)
{
    return comet + QStringLiteral(" ") + date + QStringLiteral(" ") + time + QStringLiteral(" ")
        + obscode;
}
