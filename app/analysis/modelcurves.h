// What the light-curve plot draws: the model curve of every formula for
// every enabled return, the point series of the filtered rows, and the
// Bortle survival limit of long-period comets. x values are numbers: keys
// (seconds since 1970 UTC) on a "Date" axis, else days, r or log r.
#pragma once

#include "analysis/axisranges.h"

class comet;

struct ModelCurve {
    QList<double> x;
    QList<double> y;
    QString color;
    QString style; // "-", "--", ":"
};

struct PointSeries {
    QList<double> x;
    QList<double> y;
    QString marker; // marker letter
    QString color;
};

// The widened x range as days from T: "Date" JDs minus T, "Days from T"
// unchanged, "r" and "Log(r)" the symmetric span -D(to)..+D(to) with D =
// DaysToR (0 inside q, the half period beyond aphelion).
QPair<double, double> GetRange(const NumRange& range, double t, double q, double e);

// The model curves: with asymmetry, formulas spanning perihelion are split
// at 0 first. For each enabled return and each formula: days clamped to the
// half period and to GetRange; one point per day from T + from-day (to
// 0.01 day) over the span; y = H0 + 5 log10(dist) d + 2.5 n log10(r) with
// d = 0 for magnitude kind 1. Colour: with asymmetry black before and red
// after perihelion, else the return's colour; style the formula's.
QList<ModelCurve> PlotLines(const FormulaList& formulas, const PerihelionTable& perihelions,
    const ReturnList& returns, bool asymmetry, const NumRange& range, int magKind);

// The point series (see the table of groups): x per axis kind, y the
// corrected magnitude, marker the letter of the kind's marker. Empty series
// are kept out.
QList<PointSeries> PlotLists(const AnalysisRows& included, const AnalysisRows& excluded,
    const KindList& kinds, const ReturnList& returns, bool asymmetry, bool compare, int kind);

// The survival limit 7.0 + 6.0 q of a long-period comet (e exactly 1, or
// a = q / (1 - e) above 100 AU or negative) from the element line of the
// single return of the list. Nothing for a periodic comet, for any other
// number of returns, or without the element line.
std::optional<double> GetBortleSurvival(
    const PerihelionTable& perihelions, const ReturnList& returns);

// "Bortle survival limit: {:.2f} mag".
QString BortleLabel(double limit);
