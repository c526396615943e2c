/*
 * Computes what the light-curve window shows, from the state held for one comet. redraw() checks
 * typed limits before it touches any member, then renews the rows, perihelions, returns and
 * observers and sends them with the formulas through the filter. The included and excluded rows
 * that come out feed the series and the limits, while the filtered range bounds the curves.
 * analyse() works on the rows and lists the last redraw left behind, so it has nothing to fit
 * before one. Decoding is cached, so a changed setting costs only the later steps.
 */
#include "analysis/analyzerstate.h"

#include "common/numtext.h"
#include "records/obsfiles.h"

#include <algorithm>

double XMargin(int kind)
{
    switch (kind) {
    case kAxisDate:
        // Date keys count seconds, so ten days are 864000.
        return 10.0 * 86400.0;
    case kAxisDays:
        return 10.0;
    case kAxisR:
        return 0.1;
    default:
        return 0.01;
    }
}

TextLimits FieldTexts(int kind, const Limits& limits)
{
    TextLimits out;
    if (kind == kAxisDate) {
        out.from = KeyDateTime(limits.from).toString(QStringLiteral("yyyy/MM/dd"));
        out.to = KeyDateTime(limits.to).toString(QStringLiteral("yyyy/MM/dd"));
    } else {
        out.from = PlainNumber(limits.from);
        out.to = PlainNumber(limits.to);
    }
    out.faint = PlainNumber(limits.faint);
    out.bright = PlainNumber(limits.bright);
    return out;
}

// The comet entry, the settings and the kinds stay as they are; only what was derived from the
// observation lines goes.
void AnalyzerState::clear()
{
    decodeCache_ = {};
    returns.clear();
    observers.clear();
    perihelions.clear();
    rows.clear();
    included.clear();
    excluded.clear();
}

Corrections AnalyzerState::corrections(int distanceFlag) const
{
    // The order is distance, phase, forward scattering, personal, which is not the order of the
    // setting indices. value() yields 0 for an index beyond a shorter settings list.
    return { distanceFlag, static_cast<int>(settings.value(kPhaseCorrection)),
        static_cast<int>(settings.value(kForwardScattering)),
        static_cast<int>(settings.value(kPersonal)) };
}

RedrawOutcome AnalyzerState::redraw(const RedrawInput& in)
{
    RedrawOutcome out;
    // Typed limits are checked before anything changes.
    LimitsRead typed;
    // With new data the typed fields are replaced by observed ranges in step 3, so their content
    // does not matter and is not checked.
    if (!in.newData) {
        typed = StrNumRanges(in.xKind, in.fields);
        const RangeRead x = ReadXRange({ in.xKind, in.fields.from, in.fields.to });
        if (!x.ok() || !typed.ok()) {
            out.status = RedrawOutcome::InputError;
            // When both readers object, the message of the x range is the one shown.
            out.errorField = x.ok() ? typed.field : x.field;
            out.error = x.ok() ? typed.error : x.error;
            return out;
        }
    }

    // 1. Rows.
    const SortResult sorted = SortDecoded(decoded(in.lines), in.newData, observers, returns);
    // The members are replaced only now because SortDecoded read the old `returns` and `observers`
    // by reference.
    rows = sorted.rows;
    perihelions = sorted.perihelions;
    returns = sorted.returns;
    // Applied for new data only, so that an observer the user enables again stays enabled in later
    // redraws.
    observers = in.newData ? exclude(sorted.observers) : sorted.observers;
    out.dropped = sorted.dropped;
    // 2. Nothing to draw.
    if (rows.isEmpty()) {
        included.clear();
        excluded.clear();
        out.status = RedrawOutcome::NoRows;
        return out;
    }

    // 3. Limits.
    TextLimits texts = in.fields;
    // getranges gives nothing only for an empty row list, which step 2 has already sent back, so
    // there is a value here.
    if (in.newData)
        texts = *getranges(rows, in.xKind);
    const XRange range { in.xKind, texts.from, texts.to };

    // 4. Formulas: stored, additional, survival limit.
    FormulaList formulas = magparams(entry.magparams);
    formulas += AdditionalFormulas(in.additional, &out.badAdditional);
    // The survival limit joins the list before the filter and the curves, so both receive it like
    // any other formula.
    if (settings.value(kBortle) != 0) {
        out.bortle = GetBortleSurvival(perihelions, returns);
        if (out.bortle)
            formulas << Formula { *out.bortle, 4.0, -9999.0, 9999.0, QStringLiteral(":") };
    }

    // 5. Filter.
    const FilterResult filtered = filtered_obs(formulas, rows, perihelions, settings, kinds,
        observers, returns, range, corrections(in.magKind));
    included = filtered.included;
    excluded = filtered.excluded;

    // 6. Series and curves.
    const bool asymmetry = settings.value(kAsymmetry) != 0;
    out.series = PlotLists(included, excluded, kinds, returns, asymmetry, in.compare, in.xKind);
    out.curves = PlotLines(formulas, perihelions, returns, asymmetry, filtered.range, in.magKind);

    // 8. Numeric limits; with no row passing, the field limits (the
    // observed ones after new data), else the defaults.
    const auto measured = NumRanges(in.xKind, included, excluded, in.compare);
    if (measured) {
        // Typed limits win over the measured ones, so a redraw does not change the view the user
        // chose.
        out.limits = in.newData ? *measured : typed.limits;
    } else {
        out.noneFiltered = true;
        const LimitsRead fromFields = StrNumRanges(in.xKind, texts);
        if (fromFields.ok()) {
            out.limits = fromFields.limits;
        } else {
            // Reached when the field texts cannot be read back as limits; without a readable
            // perihelion the x axis runs from 0 to 1.
            const auto x = GetDefaultLim(in.xKind, returns, perihelions);
            out.limits.from = x ? x->first : 0.0;
            out.limits.to = x ? x->second : 1.0;
            out.limits.faint = texts.faint.toDouble();
            out.limits.bright = texts.bright.toDouble();
        }
    }

    // 9. Legend.
    for (const QString& line : SplitLines(in.regular))
        if (line.trimmed().startsWith(QStringLiteral("H0=")))
            out.legend << LegendEntry { line.trimmed(), QStringLiteral("-") };
    for (const QString& line : SplitLines(in.additional))
        if (line.trimmed().startsWith(QStringLiteral("H0=")))
            out.legend << LegendEntry { line.trimmed(), QStringLiteral("--") };
    if (out.bortle)
        out.legend << LegendEntry { BortleLabel(*out.bortle), QStringLiteral(":") };

    // 11. Perihelion markers of the enabled returns.
    for (const PerihelionEntry& p : perihelions) {
        // Matching goes by label, so two perihelions in the same year both get a marker when that
        // return is enabled.
        for (const ReturnEntry& r : returns) {
            if (r.label != p.label || r.enabled != 1)
                continue;
            if (const auto x = GetPlineX(p, in.xKind))
                out.perihelionLines << PerihelionLine { *x, r.color };
        }
    }

    // 13. Fields after new data.
    if (in.newData && measured)
        out.newFields = FieldTexts(in.xKind, out.limits);
    return out;
}

const DecodedLines& AnalyzerState::decoded(const QStringList& lines)
{
    DecodeCache& c = decodeCache_;
    // These are all the inputs DecodeLines reads, so a match means the stored result still holds;
    // a further input would have to be compared here too. The returned reference points into the
    // cache and changes with the next decoding.
    if (!c.valid || c.lines != lines || c.perihelions != entry.perihelions
        || c.elements != entry.elements) {
        c.decoded = DecodeLines(lines, entry);
        c.lines = lines;
        c.perihelions = entry.perihelions;
        c.elements = entry.elements;
        c.valid = true;
    }
    return c.decoded;
}

AnalysisResult AnalyzerState::analyse(const XRange& range, RangeRead* read) const
{
    const FilterResult filtered = filtered_obs(magparams(entry.magparams), rows, perihelions,
        settings, kinds, observers, returns, range, corrections(1));
    // Filled on success as well, so the caller can look at the range as it was read.
    if (read)
        *read = filtered.read;
    if (!filtered.ok())
        return {};
    return Analysis(filtered.included, settings);
}
