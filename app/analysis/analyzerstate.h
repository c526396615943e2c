// What the analyzer window owns for the comet in work, and the computation
// of its redraw and its fit: the window reads its fields into a
// RedrawInput, calls redraw(), and draws what comes back.
#pragma once

#include "analysis/lightcurvefit.h"
#include "analysis/modelcurves.h"
#include "catalogue/comet.h"

struct LegendEntry {
    QString label;
    QString style; // "-", "--", ":"
};

struct PerihelionLine {
    double x = 0.0;
    QString color;
};

struct RedrawInput {
    QStringList lines; // the local observation file
    bool newData = false;
    int xKind = kAxisDate;
    int magKind = 0;
    bool compare = false;
    TextLimits fields; // the four range fields as typed
    QString regular; // the regular-formula box
    QString additional; // the additional-formula box
};

struct RedrawOutcome {
    enum Status { Drawn, NoRows, InputError };
    Status status = Drawn;
    QString errorField; // with InputError: the field ("Axis x ranges: From")
    QString error;
    QList<PointSeries> series;
    QList<ModelCurve> curves;
    QList<LegendEntry> legend;
    QList<PerihelionLine> perihelionLines;
    std::optional<double> bortle;
    Limits limits; // numeric limits, before the margin
    bool noneFiltered = false; // no row passed the filters
    QStringList badAdditional; // additional lines that are not formulas
    std::optional<TextLimits> newFields; // with new data: what the fields get
    int dropped = 0; // lines whose date or position was unusable
};

// The margin added on each side of the x limits: 10 days on "Date" (in
// keys), 10 on "Days from T", 0.1 on "r", 0.01 on "Log(r)".
double XMargin(int kind);

// The field texts of numeric limits: dates as YYYY/MM/DD, numbers and
// magnitudes in plain form.
TextLimits FieldTexts(int kind, const Limits& limits);

class AnalyzerState {
public:
    comet entry;
    QString designation;
    AnalysisSettings settings = InitialSettings();
    KindList kinds = InitialKinds();
    ReturnList returns;
    ObserverList observers;
    PerihelionTable perihelions;
    AnalysisRows rows;
    AnalysisRows included;
    AnalysisRows excluded;

    // Forgets the comet's rows and lists (a new comet is selected).
    void clear();

    // Redraw steps 1-13 without the drawing: rows from the lines (lists
    // brought up to date; with new data the observers of Excluded.dat
    // disabled), limits, formula list (stored, additional, Bortle), filter,
    // series, curves, numeric limits, legend, perihelion lines and, with new
    // data, the new field texts. With typed limits that cannot be read,
    // nothing changes (status InputError).
    RedrawOutcome redraw(const RedrawInput& in);

    // The fit for "Analyse": the rows filtered with the typed x range, the
    // stored formulas only and the corrections (1, phase, forward,
    // personal), then fitted. `read` reports an unreadable range.
    AnalysisResult analyse(const XRange& range, RangeRead* read = nullptr) const;

    // The correction vector for a magnitude kind.
    Corrections corrections(int distanceFlag) const;

private:
    // The decoded lines of the last redraw, with the lines and the comet's
    // element sets they came from: a redraw of the same lines for the same
    // orbits (a setting changed) does not decode and place them again.
    struct DecodeCache {
        QStringList lines;
        QStringList perihelions;
        QMap<QString, QString> elements;
        DecodedLines decoded;
        bool valid = false;
    };
    DecodeCache decodeCache_;
    const DecodedLines& decoded(const QStringList& lines);
};
