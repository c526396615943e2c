// The comparison-star suggestions of a finder chart: the facts the visual
// rules need (visual-band magnitude, colour, distance from the comet,
// altitude) taken from the chart's stars, the rules applied, and the labels
// the chart writes beside the suggested stars.
#pragma once

#include "imaging/fitscards.h"
#include "observation/compstarrules.h"
#include "visual/finderchart.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the chart's suggestions depend on besides its stars.
struct ChartSuggestInput {
    double cometMag = 0.0; // expected comet magnitude; NaN when unknown
    ChartPoint comet; // the comet's chart position
    bool extinction = false; // an extinction season is chosen
    double cometAlt = 0.0; // degrees
    QString date; // YYYY/MM/DD and HH:MM of the chart (star altitudes)
    QString time;
    double longitude = 0.0; // site, degrees east
    double latitude = 0.0;
    int count = 5; // how many stars to suggest
};

// The facts of one chart star. The catalogue `catalogue` is the chart's
// item 5: "TYC-2" stars carry VT and B-V = 0.85 (BT - VT), so their V is
// VT - 0.090 (BT - VT) (TychoV); "UCAC4" charts carry APASS V and B-V.
// The distance is the chart distance from the comet times the chart scale
// (|CDELT1| degrees a chart pixel); the altitude is PickAltitude's, asked
// only when `withAltitude`.
VisualStarFacts ChartStarFacts(const ChartStar& star, const QString& catalogue,
    const FitsHeader& header, const ChartSuggestInput& in, bool withAltitude);

// The suggestions of a chart: one score per pickable star (in the order of
// `stars`) and the facts they were scored on.
struct ChartSuggestions {
    QList<VisualStarFacts> facts;
    QList<SuggestScore> scores;
    // Indices of the suggested stars by rank.
    QList<int> suggested() const;
    // Indices of the red stars (B-V above the red limit) that the magnitude
    // rule alone would allow: marked on the chart as red.
    QList<int> redInRange() const;
};
ChartSuggestions SuggestChartStars(const QList<ChartStar>& stars, const QString& catalogue,
    const FitsHeader& header, const ChartSuggestInput& in);
