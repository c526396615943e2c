/*
 * Converts the planner's typed fields into checked values for one action, stopping at the first
 * value that cannot be used. Empty required fields are gathered first and reported together. After
 * that each field is parsed in turn, with an InputError turned into a message that names the
 * field. ok is set just before the final return, so a caller must test it before using the other
 * members.
 */
#include "planner/plannerinput.h"

#include "common/numtext.h"
#include "ephemeris/datetext.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Starts from a new PlannerInput instead of the half-filled one, so ok stays false and no partly
// read values go back with the message.
PlannerInput refused(const QString& title, const QString& message)
{
    PlannerInput in;
    in.title = title;
    in.message = message;
    return in;
}

PlannerInput inputError(const QString& message)
{
    return refused(QStringLiteral("Input error"), message);
}

// An infinity or NaN counts as unreadable too. NaN compares false with both bounds of a range
// check and would otherwise pass the longitude, latitude and offset tests.
std::optional<double> real(const QString& text)
{
    try {
        const double v = readReal(text);
        return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    } catch (const InputError&) {
        return std::nullopt;
    }
}

std::optional<int> whole(const QString& text)
{
    try {
        return readInt(text);
    } catch (const InputError&) {
        return std::nullopt;
    }
}

} // namespace

PlannerInput ReadPlannerFields(const PlannerFields& f, PlannerAction action)
{
    // The season map counts as a table: it takes the table defaults for altitude and depression,
    // although it needs no interval or steps.
    const bool table = action != PlannerAction::Diagram;
    QStringList empty;
    if (f.start.trimmed().isEmpty())
        empty << QStringLiteral("Start date");
    if (action == PlannerAction::Ephemeris && f.interval.trimmed().isEmpty())
        empty << QStringLiteral("Interval (days)");
    if (action == PlannerAction::Ephemeris && f.steps.trimmed().isEmpty())
        empty << QStringLiteral("Steps");
    if (!empty.isEmpty())
        return refused(QStringLiteral("Errors were encountered"),
            QStringLiteral("Fill all required fields! Empty: ") + empty.join(QStringLiteral(", ")));

    PlannerInput in;
    try {
        in.start = timecvt(f.start.trimmed());
    } catch (const InputError&) {
        return inputError(QStringLiteral("Start date: a date such as 2012/4/3"));
    }
    if (action == PlannerAction::Ephemeris) {
        const auto interval = whole(f.interval);
        if (!interval || *interval < 1)
            return inputError(QStringLiteral("Interval (days): a whole number of at least 1"));
        const auto steps = whole(f.steps);
        if (!steps || *steps < 1 || *steps > 1000)
            return inputError(QStringLiteral("Steps: a whole number from 1 to 1000"));
        in.interval = *interval;
        in.steps = *steps;
    }

    in.limits.magLimit = 50.0;
    in.magLimitText = QStringLiteral("50");
    if (!f.magLimit.trimmed().isEmpty()) {
        const auto mag = real(f.magLimit);
        if (!mag)
            return inputError(QStringLiteral("Limit mag: a number"));
        in.limits.magLimit = *mag;
        in.magLimitText = PlainNumber(*mag);
    }
    in.limits.altLimit = table ? -90.0 : 5.0;
    if (!f.altLimit.trimmed().isEmpty()) {
        const auto alt = real(f.altLimit);
        if (!alt)
            return inputError(QStringLiteral("Limit alt.: a number"));
        in.limits.altLimit = *alt;
    }
    constexpr double depressions[3] = { 18.0, 12.0, 6.0 };
    // An index outside the array is clamped to its ends: -1 gives 18 degrees and 5 gives 6
    // degrees.
    in.limits.depression = table ? depressions[std::clamp(f.twilight, 0, 2)] : 6.0;
    in.limits.phase = f.phase;
    in.limits.forward = f.forward;

    const QStringList& loc = f.location;
    in.siteName = loc.value(0);
    // value() gives an empty string past the end of the list, so a short location does not index
    // out of range. Index 3, the elevation, is not read.
    const auto longitude = real(loc.value(1));
    if (!longitude || *longitude < -360 || *longitude > 360)
        return inputError(QStringLiteral("Location longitude: a number of degrees east"));
    const auto latitude = real(loc.value(2));
    if (!latitude || *latitude < -90 || *latitude > 90)
        return inputError(QStringLiteral("Location latitude: a number from -90 to 90"));
    const auto offset = real(loc.value(4));
    if (!offset || *offset < -24 || *offset > 24)
        return inputError(QStringLiteral("Location UT offset: a number of hours from -24 to 24"));
    in.site = { *longitude, *latitude, *offset };
    in.ok = true;
    return in;
}
