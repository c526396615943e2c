/*
 * Turns the text lines of an observation file into light-curve rows and keeps the user's lists of
 * returns and observers in step with them. DecodeLines builds the perihelion table with a matching
 * list of orbits, decodes the lines in parallel blocks, computes one position per distinct date
 * and then assembles the rows serially, so that they keep the order of the lines. Its result
 * depends on the lines and the comet alone. SortDecoded joins that result with the caller's lists
 * through updItems and updObs, and sort chains the two. Perihelion and observation dates pass
 * through the same calendarDate and julianDate, so their Julian Dates can be subtracted and
 * compared.
 */
#include "analysis/analysisrows.h"

#include "catalogue/comet.h"
#include "common/numread.h"
#include "common/parallel.h"
#include "config/reftables.h"
#include "ephemeris/datetext.h"
#include "ephemeris/ephem.h"
#include "ephemeris/inputerror.h"
#include "orbcore/orbcore.h"
#include "records/icqcode.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <charconv>
#include <vector>

#include <cmath>
#include <cstdio>

KindList InitialKinds()
{
    return { { QStringLiteral("ccd"), 1, QStringLiteral("o,circle") },
        { QStringLiteral("vis"), 1, QStringLiteral("s,square") },
        { QStringLiteral("mpct"), 1, QStringLiteral("v,triangle_down") },
        { QStringLiteral("mpcn"), 1, QStringLiteral("^,triangle_up") } };
}

QString MarkerLetter(const QString& marker)
{
    return marker.section(u',', 0, 0);
}

AnalysisSettings InitialSettings()
{
    // The values stand in the order of SettingIndex, so a new setting needs its value at the same
    // position here: the 1.0 at index 3 is kBorderBand, the 4.0 at index 10 kSlopeValue and the 10
    // at index 13 kOffsetMinimum.
    return { 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0, 0, 4.0, 0, 0, 10 };
}

namespace {

// A whole number of the text (blanks around it allowed); nothing otherwise.
std::optional<int> wholeNumber(QStringView text)
{
    text = text.trimmed();
    // At most nine characters, sign included, keep the sum below within an int (999999999 at
    // most), so the loop needs no overflow check.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    qsizetype i = 0;
    const bool negative = text[0] == u'-';
    if (negative || text[0] == u'+')
        ++i;
    // A lone sign has no digits and is no number; without this test it would read as 0.
    if (i == text.size())
        return std::nullopt;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

// A real number of the text (blanks around it allowed); nothing otherwise.
std::optional<double> realNumber(QStringView text)
{
    text = text.trimmed();
    char buffer[32] = {};
    // At most 31 characters fit, which leaves a zero byte behind the text.
    if (text.isEmpty() || text.size() >= qsizetype(sizeof buffer))
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Refused before the cast below, which would cut a wider character down to some unrelated
        // byte.
        if (c > 127)
            return std::nullopt;
        buffer[i] = static_cast<char>(c);
    }
    const char* first = buffer[0] == '+' ? buffer + 1 : buffer;
    double value = 0.0;
    const auto [end, error] = ReadDecimal(first, buffer + text.size(), value);
    // The reading has to reach the end of the text, so a number followed by other characters is
    // refused rather than cut short.
    if (error != std::errc() || end != buffer + text.size())
        return std::nullopt;
    return value;
}

// The year, month and day of a calendar date text "YYYY/MM/DD.dd" (hour 0);
// nothing for another text or an impossible date.
std::optional<DateHour> calendarDate(QStringView text)
{
    // Exactly two "/": at a and b.
    qsizetype a = -1, b = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'/')
            continue;
        if (b >= 0)
            return std::nullopt;
        (a < 0 ? a : b) = i;
    }
    if (b < 0)
        return std::nullopt;
    // For "2020/07/03.64" a is 4 and b is 7, which gives the fields "2020", "07" and "03.64".
    // Blanks around a field do no harm, since both readers trim.
    const auto year = wholeNumber(text.first(a));
    const auto month = wholeNumber(text.sliced(a + 1, b - a - 1));
    const auto day = realNumber(text.sliced(b + 1));
    if (!year || !month || !day || !std::isfinite(*day) || *month < 1 || *month > 12 || *day < 1.0)
        return std::nullopt;
    // Only the whole part of the day is checked against the month, leap years included:
    // 2021/02/28.99 passes and 2021/02/29.0 does not. QDate has no year 0, so that year gives
    // nothing either. The day keeps its fraction in the result.
    if (!QDate(*year, *month, static_cast<int>(std::floor(*day))).isValid())
        return std::nullopt;
    return DateHour { double(*year), double(*month), *day, 0.0 };
}

// The Julian Date eDatetoJday gives for the same three fields.
double julianDate(const DateHour& when)
{
    return orbcore::jday(when.year, when.month, when.day, when.hour);
}

} // namespace

std::optional<double> CalendarJday(const QString& date)
{
    const std::optional<DateHour> when = calendarDate(date);
    if (!when)
        return std::nullopt;
    return julianDate(*when);
}

QString ColorFromEnd(const QStringList& colors, int i)
{
    if (colors.isEmpty())
        return {};
    const int n = static_cast<int>(colors.size());
    // With three colours, i = 0, 1, 2, 3 picks the indices 2, 1, 0, 2. A negative i could index
    // past the end, so callers pass counts or positions.
    return colors[n - 1 - (i % n)];
}

ReturnList updItems(
    const ReturnList& returns, const QStringList& present, const QStringList& colors)
{
    ReturnList out;
    // Entries that stay keep their old order; new labels follow in the order of `present`.
    for (const ReturnEntry& entry : returns)
        if (present.contains(entry.label))
            out << entry;
    for (const QString& label : present) {
        bool known = false;
        // The search runs over `out`, which grows in this loop, so a label repeated in `present`
        // is added once and a colour just given away counts as used for the next label.
        for (const ReturnEntry& entry : out)
            known = known || entry.label == label;
        if (known)
            continue;
        QString color;
        // Searches from the end for a colour no entry holds: with colours a, b, c and c taken, the
        // new entry gets b.
        for (qsizetype i = colors.size() - 1; i >= 0 && color.isEmpty(); --i) {
            bool used = false;
            for (const ReturnEntry& entry : out)
                used = used || entry.color == colors[i];
            if (!used)
                color = colors[i];
        }
        // All colours are taken, so the position of the new entry selects one: as fifth entry with
        // three colours, i is 4 and the second colour from the end is used again.
        if (color.isEmpty())
            color = ColorFromEnd(colors, static_cast<int>(out.size()));
        out << ReturnEntry { label, 1, color };
    }
    return out;
}

ObserverList updObs(const ObserverList& observers, const QStringList& present)
{
    ObserverList out;
    for (const auto& entry : observers)
        if (present.contains(entry.first))
            out << entry;
    // As in updItems, checking against the growing `out` keeps a repeated code from being added
    // twice.
    for (const QString& code : present) {
        bool known = false;
        for (const auto& entry : out)
            known = known || entry.first == code;
        if (!known)
            out << qMakePair(code, 1);
    }
    return out;
}

namespace {

// Index of the perihelion nearest to `jd`; the earlier of two equally near.
qsizetype nearest(const PerihelionTable& table, double jd)
{
    qsizetype best = -1;
    // The strict comparison keeps the first of two equal distances, which is the earlier one as
    // long as the table runs oldest first. An empty table gives -1, so callers must rule that out
    // before indexing.
    for (qsizetype i = 0; i < table.size(); ++i)
        if (best < 0 || std::abs(jd - table[i].jd) < std::abs(jd - table[best].jd))
            best = i;
    return best;
}

} // namespace

DecodedLines DecodeLines(const QStringList& lines, const comet& entry)
{
    DecodedLines out;

    // The perihelion table, and one ephemeris object per element set.
    QList<ephem> orbits;
    for (const QString& key : entry.perihelions) {
        const std::optional<double> jd = CalendarJday(key);
        if (!jd)
            continue;
        ephem orbit;
        // An element set that readdb refuses costs only its own perihelion; the others are still
        // used.
        try {
            orbit.readdb(entry.elements.value(key), 0, 0);
        } catch (const InputError&) {
            continue;
        }
        // Both lists are appended together, and only after both checks, because an index found in
        // `out.perihelions` is used for `orbits` further down.
        out.perihelions << PerihelionEntry { *jd, key.section(u'/', 0, 0),
            entry.elements.value(key) };
        orbits << orbit;
    }

    // Each line decoded, side by side: what a row takes of its record.
    struct Decoded {
        bool record = false; // an ICQ record
        std::optional<DateHour> when; // its date, when a calendar date
        double mag = 0.0;
        QString kind, observer, uncsign, negsign;
    };
    // Sized before the parallel loop so that each block writes to its own elements and the vector
    // never reallocates meanwhile.
    std::vector<Decoded> decoded(lines.size());
    constexpr qsizetype kBlock = 256;
    ForEachIndex((lines.size() + kBlock - 1) / kBlock, [&](qsizetype block) {
        icqcode record;
        const qsizetype end = std::min(lines.size(), (block + 1) * kBlock);
        for (qsizetype i = block * kBlock; i < end; ++i) {
            const QString& line = lines[i];
            // Blank lines and lines that are no record keep `record` false; the assembly loop
            // skips them without counting them as dropped.
            if (QStringView(line).trimmed().isEmpty() || !record.decode_icq(line))
                continue;
            Decoded& d = decoded[i];
            d.record = true;
            d.when = calendarDate(record.date);
            d.mag = record.mag;
            d.kind = record.otype;
            d.observer = record.obscode;
            d.uncsign = record.uncsign;
            d.negsign = record.negsign;
        }
    });

    // The position of each date once: observations of one night often share
    // their date. The dates in order of first appearance, then their
    // positions side by side (a position depends on the date alone).
    struct Place {
        qsizetype perihelion;
        double r, logr, dist, phase;
        bool usable;
    };
    QHash<double, qsizetype> placeOf;
    placeOf.reserve(lines.size());
    std::vector<DateHour> dates;
    std::vector<qsizetype> lineIndex(lines.size(), -1);
    // Without a perihelion there is no orbit to compute with. The indices then stay -1, and the
    // assembly loop drops those lines before it reads an index.
    if (!out.perihelions.isEmpty()) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const Decoded& d = decoded[i];
            if (!d.record || !d.when)
                continue;
            const double jd = julianDate(*d.when);
            auto it = placeOf.constFind(jd);
            if (it == placeOf.cend()) {
                // The index is the size of `dates` before the new date is pushed, so the insertion
                // has to come first.
                it = placeOf.insert(jd, static_cast<qsizetype>(dates.size()));
                dates.push_back(*d.when);
            }
            lineIndex[i] = *it;
        }
    }
    std::vector<Place> places(dates.size());
    ForEachIndex(static_cast<qsizetype>(dates.size()), [&](qsizetype k) {
        const double jd = julianDate(dates[k]);
        const qsizetype p = nearest(out.perihelions, jd);
        // A copy for each date, because compute leaves its results in the object and several dates
        // may use the same orbit at once.
        ephem orbit = orbits[p];
        orbit.compute(dates[k], ephem::Comet | ephem::Angles);
        // The logarithm below is taken for an unusable place too, but the assembly loop never
        // reads it.
        const bool usable = std::isfinite(orbit.r) && std::isfinite(orbit.dist) && orbit.r > 0.0
            && orbit.dist > 0.0 && std::isfinite(orbit.phase);
        places[k] = Place { p, orbit.r, std::log10(orbit.r), orbit.dist, orbit.phase, usable };
    });

    QStringList& labels = out.labels; // in order of first appearance
    QStringList& codes = out.codes;
    QSet<QString> seenLabels, seenCodes;
    // Spares a hash lookup for each further row of a perihelion. The set of labels is still
    // needed, since two perihelions in one year share a label.
    QList<bool> labelled(out.perihelions.size(), false); // perihelions whose label is listed
    QString lastCode; // the observer of the previous row, already listed
    out.rows.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Decoded& d = decoded[i];
        if (!d.record)
            continue;
        // This has to precede the use of `lineIndex`, which is -1 in exactly these cases.
        if (!d.when || out.perihelions.isEmpty()) {
            ++out.dropped;
            continue;
        }
        const Place& place = places[lineIndex[i]];
        if (!place.usable) {
            ++out.dropped;
            continue;
        }
        const qsizetype p = place.perihelion;
        AnalysisRow row;
        row.jd = julianDate(*d.when);
        // Negative before perihelion, positive after it.
        row.days = row.jd - out.perihelions[p].jd;
        row.r = place.r;
        row.logr = place.logr;
        row.ret = out.perihelions[p].label;
        // The strings are moved out of `decoded`, which is not read again for this line.
        row.kind = std::move(d.kind);
        row.observer = std::move(d.observer);
        row.mag = d.mag;
        row.dist = place.dist;
        row.phase = place.phase;
        row.uncsign = std::move(d.uncsign);
        row.negsign = std::move(d.negsign);
        if (!labelled[p]) {
            labelled[p] = true;
            if (!seenLabels.contains(row.ret)) {
                seenLabels << row.ret;
                labels << row.ret;
            }
        }
        // Runs of one observer skip the set lookup. The null test is needed for a first row with
        // an empty code, because a null QString compares equal to an empty one.
        if (row.observer != lastCode || lastCode.isNull()) {
            lastCode = row.observer;
            if (!seenCodes.contains(row.observer)) {
                seenCodes << row.observer;
                codes << row.observer;
            }
        }
        out.rows << std::move(row);
    }
    return out;
}

SortResult SortDecoded(const DecodedLines& decoded, bool newData, const ObserverList& observers,
    const ReturnList& returns)
{
    SortResult out;
    out.rows = decoded.rows;
    out.perihelions = decoded.perihelions;
    out.dropped = decoded.dropped;
    if (out.dropped > 0) {
        std::printf("%d observation lines dropped: date or position unusable\n", out.dropped);
        std::fflush(stdout);
    }
    if (newData) {
        // New data ignores the `returns` passed in: the first label gets the last colour, the
        // second the one before it, and so on.
        for (qsizetype i = 0; i < decoded.labels.size(); ++i)
            out.returns << ReturnEntry { decoded.labels[i], 1,
                ColorFromEnd(Colorlist(), static_cast<int>(i)) };
    } else {
        out.returns = returns;
        // Entries filled in here are disabled and without colour, and updItems leaves them so; it
        // only removes those whose label has no rows.
        if (out.returns.isEmpty())
            for (const PerihelionEntry& p : out.perihelions)
                out.returns << ReturnEntry { p.label, 0, QString() };
        out.returns = updItems(out.returns, decoded.labels, Colorlist());
    }
    // Done for new data as well, so a code that is still present keeps its flag.
    out.observers = updObs(observers, decoded.codes);
    return out;
}

SortResult sort(const QStringList& lines, const comet& entry, bool newData,
    const ObserverList& observers, const ReturnList& returns)
{
    return SortDecoded(DecodeLines(lines, entry), newData, observers, returns);
}

FormulaList magparams(const QStringList& texts)
{
    FormulaList out;
    for (const QString& text : texts) {
        const QStringList f = text.split(u',');
        // The flags for H0 and n start false so that a text with fewer than five fields is
        // refused. Those for the range start true because "inf" is taken without a conversion.
        bool okH = false, okN = false, okF = true, okT = true;
        Formula formula;
        if (f.size() >= 5) {
            formula.h0 = f[1].trimmed().toDouble(&okH);
            formula.n = f[2].trimmed().toDouble(&okN);
            const QString from = f[3].trimmed(), to = f[4].trimmed();
            // The position decides the sign of an open end: "x,5.5,4.0,inf,100" gives H0 5.5 and n
            // 4.0 from -9999 to 100 days.
            formula.from = from == u"inf" ? -9999.0 : from.toDouble(&okF);
            formula.to = to == u"inf" ? 9999.0 : to.toDouble(&okT);
        }
        if (!okH || !okN || !okF || !okT || !std::isfinite(formula.h0)
            || !std::isfinite(formula.n)) {
            std::printf("skipped magnitude parameters that cannot be read: %s\n", qPrintable(text));
            std::fflush(stdout);
            continue;
        }
        out << formula;
    }
    return out;
}
