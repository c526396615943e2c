/*
 * Works on copies of the return, kind and observer lists and hands back the changed copy, so the
 * caller's list stays as it was until the result is stored. MoveReturns relies on FreeColors for
 * colours and on SortedByLabel for the final order. ReadSettingFields turns the typed fields into
 * numbers first, checks their limits second, and stops at the first problem.
 */
#include "analysis/selectionlists.h"

#include "common/numtext.h"

#include <algorithm>
#include <cmath>

QStringList FreeColors(const ReturnList& returns, const QStringList& colors)
{
    QStringList free;
    for (const QString& color : colors) {
        bool used = false;
        // Case is ignored, so "#FF0000" in the list counts as used by an enabled return holding
        // "#ff0000"; a disabled return blocks no colour.
        for (const ReturnEntry& r : returns)
            used = used || (r.enabled == 1 && r.color.compare(color, Qt::CaseInsensitive) == 0);
        if (!used)
            free << color;
    }
    return free;
}

ReturnList SortedByLabel(ReturnList returns)
{
    // Stable, so returns with equal labels keep their order. Labels compare as text, which puts
    // "10" before "2".
    std::stable_sort(returns.begin(), returns.end(),
        [](const ReturnEntry& a, const ReturnEntry& b) { return a.label < b.label; });
    return returns;
}

KindList SortedByKind(KindList kinds)
{
    std::stable_sort(kinds.begin(), kinds.end(),
        [](const KindEntry& a, const KindEntry& b) { return a.kind < b.kind; });
    return kinds;
}

ReturnList MoveReturns(
    const ReturnList& returns, const QStringList& labels, bool include, const QStringList& colors)
{
    ReturnList out = returns;
    for (ReturnEntry& r : out) {
        if (!labels.contains(r.label))
            continue;
        if (!include) {
            r.enabled = 0;
            r.color.clear();
            continue;
        }
        if (r.enabled == 1)
            continue;
        // Worked out again for each return, because out already holds the colours given earlier in
        // this loop: with A, B and C free, the first return included takes C and the second B.
        const QStringList free = FreeColors(out, colors);
        int enabled = 0;
        for (const ReturnEntry& e : out)
            enabled += e.enabled == 1 ? 1 : 0;
        r.enabled = 1;
        r.color = free.isEmpty() ? ColorFromEnd(colors, enabled) : free.last();
    }
    return SortedByLabel(out);
}

ObserverList MoveObservers(const ObserverList& observers, const QStringList& codes, bool include)
{
    ObserverList out = observers;
    for (auto& o : out)
        if (codes.contains(o.first))
            o.second = include ? 1 : 0;
    return out;
}

SettingFieldsRead ReadSettingFields(const SettingFields& fields)
{
    SettingFieldsRead out;
    auto number = [&](const QString& text, const QString& name, double* value) {
        bool ok = false;
        *value = text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(*value))
            return true;
        out.field = name;
        out.error = QStringLiteral("%1: not a number: \"%2\"").arg(name, text);
        return false;
    };
    const QString band = QStringLiteral("Border observations +/-");
    const QString ratio = QStringLiteral("Dust-to-Gas ratio");
    const QString slope = QStringLiteral("Fixed slope, n");
    const QString minimum = QStringLiteral("Observer offsets, min. observations");
    if (!number(fields.band, band, &out.band) || !number(fields.ratio, ratio, &out.ratio)
        || !number(fields.slope, slope, &out.slope)
        || !number(fields.minimum, minimum, &out.minimum))
        return out;
    // Reached when all four texts are finite numbers. The slope has no further limit; a minimum of
    // 10 passes, while 10.5 differs from its floor of 10 and is refused.
    if (out.band <= 0) {
        out.field = band;
        out.error = band + QStringLiteral(": the band must be above 0 mag");
    } else if (out.ratio <= 0) {
        out.field = ratio;
        out.error = ratio + QStringLiteral(": the ratio must be above 0");
    } else if (out.minimum < 2 || out.minimum != std::floor(out.minimum)) {
        out.field = minimum;
        out.error = minimum + QStringLiteral(": a whole number of at least 2");
    }
    return out;
}

QString ShortNumber(double value)
{
    return PlainNumber(value);
}
