#include "planner/ephemgen.h"

#include "catalogue/cataloguesnapshot.h"
#include "catalogue/comet.h"
#include "catalogue/designation.h"
#include "common/numtext.h"
#include "common/parallel.h"
#include "ephemeris/datetext.h"
#include "ephemeris/ephem.h"
#include "planner/plannercomets.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// What a row takes from its date, the same for every comet of a table.
struct RowDate {
    QDate day; // the UT date
    DateHour midnight; // its 00:00, for the ephemeris object
    QDateTime choice; // the moment that chooses the element set; invalid: none
};

// The element set is chosen for the date as the table writes it (two
// decimals of the day, cvt2time) and read back.
RowDate rowDate(const QDateTime& date)
{
    const QDate day = date.date();
    RowDate d { day, { double(day.year()), double(day.month()), double(day.day()), 0.0 }, {} };
    try {
        d.choice = timecvt(cvt2time(date));
    } catch (const InputError&) {
    }
    return d;
}

// What a row computes, without the date-times: the best moment as minutes
// of the UT day.
struct RowValues {
    RowOutcome outcome = RowOutcome::NoElements;
    int hours = 0; // best moment: UT hours and minutes of the date
    int minutes = 0;
    double ra = 0.0, de = 0.0, r = 0.0, dist = 0.0, elong = 0.0, mag = 0.0, az = 0.0, alt = 0.0;
};

// Whether the magnitude of a comet at any moment within a day after `from`
// is surely below `limit`, from its distance from the Sun r0 (AU) at
// `from`. The comet's distance from the Sun changes no faster than its
// speed at perihelion, k sqrt((1 + e) / q) AU a day, so within the day it
// stays below r0 + that speed (1 % and 0.01 AU added for the solver's
// convergence and the near-parabolic series), and at q or more; its distance
// from the Earth stays below that plus 1.02 AU. The magnitude
// H0 + 5 log dist + 2.5 n log r is then below H0 + 5 log(rMax + 1.02) +
// 2.5 n log(rMax, or q for n < 0); a margin covers its rounding. False
// whenever anything is not a plain number, so that the caller computes.
bool surelyBelow(const ephem& c, double r0, double limit)
{
    if (!(std::isfinite(limit) && std::isfinite(c.q) && c.q > 0.0 && std::isfinite(c.e)
            && c.e >= 0.0 && std::isfinite(c.h0) && std::isfinite(c.n) && std::isfinite(r0)
            && r0 > 0.0))
        return false;
    constexpr double k = 0.01720209895; // Gaussian gravitational constant
    const double speed = k * std::sqrt((1.0 + c.e) / c.q);
    const double far = (r0 + speed) * 1.01 + 0.01;
    const double near = c.q * 0.99;
    const double bound
        = c.h0 + 5.0 * std::log10(far + 1.02) + 2.5 * c.n * std::log10(c.n >= 0.0 ? far : near);
    return bound < limit - 1e-6 * (1.0 + std::abs(limit));
}

// The row of elements already read (none: the element set cannot be used),
// a fresh copy of the elements for every comet and date: no result of
// another computation is kept.
RowValues rowFor(std::optional<ephem> elements, const RowDate& date, const PlannerSite& site,
    const PlannerLimits& limits)
{
    RowValues row;
    if (!elements)
        return row;
    ephem& c = *elements;

    // The best time first; the comet at the best time only when its
    // magnitude there may reach the limit.
    c.compute(date.midnight, ephem::Comet | ephem::Bestt | ephem::BestTimeOnly, site.longitude,
        site.latitude, limits.depression);
    if (c.tz == c.tv) {
        row.outcome = RowOutcome::NoDarkness;
        return row;
    }
    // 0 <= btime < 24: the best moment lies on the UT date itself.
    row.hours = static_cast<int>(c.btime);
    row.minutes = static_cast<int>((c.btime - row.hours) * 60.0);
    if (!surelyBelow(c, c.r, limits.magLimit)) {
        // As ephem::compute places it for "bestt": the same moment and Sun.
        DateHour best = date.midnight;
        best.hour = c.btime;
        c.compute(best, ephem::Comet, site.longitude, site.latitude, limits.depression);
        if (!(c.mag < limits.magLimit)) {
            row.outcome = RowOutcome::Faint;
            return row;
        }
    }

    // The comet again at the best time as written, whole minutes.
    DateHour at = date.midnight;
    at.hour = row.hours + row.minutes / 60.0;
    unsigned parts = ephem::Comet | ephem::Horizon | ephem::Angles;
    if (limits.phase || limits.forward)
        parts |= ephem::Phasec;
    c.compute(at, parts, site.longitude, site.latitude, limits.depression);
    row.ra = c.ra;
    row.de = c.de;
    row.r = c.r;
    row.dist = c.dist;
    row.elong = c.elong;
    row.mag = c.mag - (limits.phase ? c.phasec : 0.0) - (limits.forward ? c.forwscac : 0.0);
    row.az = RoundHalfAway(c.az, 1);
    row.alt = RoundHalfAway(c.alt, 1);
    row.outcome = row.alt > limits.altLimit ? RowOutcome::Row : RowOutcome::Low;
    return row;
}

// The elements of an element text read by ephem::readdb, with H0 and n
// written over it first when given (WithMagParams); none when it cannot be
// read. Tables read the same few texts at every call: the readings are kept
// (a pure function of the text, H0 and n).
class ReadElements {
public:
    const std::optional<ephem>& of(const QString& text, bool magParams, double h0, double n)
    {
        const Key key { text, magParams, magParams ? h0 : 0.0, magParams ? n : 0.0 };
        const BufferKey bufferKey { key };
        const bool ownBuffer = text.data_ptr().isMutable();
        if (ownBuffer)
            if (const auto it = byBuffer_.constFind(bufferKey); it != byBuffer_.cend())
                return *it;
        // Both stay bounded. Every catalogue read anew brings new buffers for
        // texts read before, so the buffers are let go on their own.
        if (byBuffer_.size() > 20000)
            byBuffer_.clear();
        if (read_.size() > 20000) {
            read_.clear();
            byBuffer_.clear();
        }
        auto it = read_.constFind(key);
        if (it == read_.cend()) {
            std::optional<ephem> elements;
            try {
                ephem e;
                e.readdb(magParams ? WithMagParams(text, h0, n) : text);
                elements = std::move(e);
            } catch (const InputError&) {
            }
            it = read_.insert(key, elements);
        }
        if (!ownBuffer)
            return *it;
        return *byBuffer_.insert(bufferKey, *it);
    }

private:
    struct Key {
        QString text;
        bool magParams;
        double h0, n;
        bool sameNumbers(const Key& o) const
        {
            // H0 and n compared bit for bit: each value writes its own text.
            return magParams == o.magParams && std::memcmp(&h0, &o.h0, sizeof h0) == 0
                && std::memcmp(&n, &o.n, sizeof n) == 0;
        }
        bool operator==(const Key& o) const { return sameNumbers(o) && text == o.text; }
        friend size_t qHash(const Key& k, size_t seed = 0)
        {
            quint64 h, n;
            std::memcpy(&h, &k.h0, sizeof h);
            std::memcpy(&n, &k.n, sizeof n);
            return qHashMulti(seed, k.text, k.magParams, h, n);
        }
    };
    // A text in a buffer of its own is also known by that buffer: the key
    // keeps a copy, so the buffer can neither change nor be freed while the
    // key lives, and the same buffer means the same text. Tables pass the
    // catalogue's own element texts, which are then neither hashed nor
    // compared character by character; a catalogue read anew brings new
    // buffers, found once by their characters in read_.
    struct BufferKey : Key {
        bool operator==(const BufferKey& o) const
        {
            return sameNumbers(o) && text.constData() == o.text.constData()
                && text.size() == o.text.size();
        }
        friend size_t qHash(const BufferKey& k, size_t seed = 0)
        {
            quint64 h, n;
            std::memcpy(&h, &k.h0, sizeof h);
            std::memcpy(&n, &k.n, sizeof n);
            return qHashMulti(seed, quintptr(k.text.constData()), k.text.size(), k.magParams, h, n);
        }
    };
    QHash<Key, std::optional<ephem>> read_;
    QHash<BufferKey, std::optional<ephem>> byBuffer_;
};

// The elements of a comet's chosen sets.
class ChosenElements {
public:
    explicit ChosenElements(const comet& entry)
        : entry_(entry)
    {
    }
    // The elements of a choice; none when no set can be used or its text
    // cannot be read.
    std::optional<ephem> of(const SetChoice& choice)
    {
        if (choice.set < 0)
            return std::nullopt;
        // The dates of a comet mostly share a choice.
        for (const Chosen& c : chosen_)
            if (c.set == choice.set && c.param == choice.param)
                return c.elements;
        thread_local ReadElements read;
        chosen_.append({ choice.set, choice.param,
            read.of(entry_.elements.value(entry_.perihelions[choice.set]), choice.param >= 0,
                choice.h0, choice.n) });
        return chosen_.last().elements;
    }

private:
    struct Chosen {
        qsizetype set, param;
        std::optional<ephem> elements;
    };
    const comet& entry_;
    QVarLengthArray<Chosen, 4> chosen_;
};

// Hours (or degrees), minutes and seconds of a value, each truncated.
struct Sexagesimal {
    int whole, minutes, seconds;
};

Sexagesimal sexagesimal(double value)
{
    const int whole = static_cast<int>(value);
    const double minutes = (value - whole) * 60.0;
    const int m = static_cast<int>(minutes);
    return { whole, m, static_cast<int>((minutes - m) * 60.0) };
}

// The text of a row, at most 159 characters: columns as printf writes
// "%[0]<width>d" and "%[0]<width>.<precision>f". WriteFixed gives the digits
// of std::to_chars (the exact binary value correctly rounded), whole numbers
// of one or two digits are written directly.
class Columns {
public:
    static constexpr int kMax = 159;

    template <std::size_t N> Columns& put(const char (&literal)[N])
    {
        return append(literal, literal + N - 1);
    }
    Columns& whole(int value, int width, bool zeros = false)
    {
        char digits[16];
        if (value >= 0 && value < 100) {
            // The bounded columns: one or two digits.
            digits[0] = static_cast<char>('0' + value / 10);
            digits[1] = static_cast<char>('0' + value % 10);
            return padded(digits + (value < 10), digits + 2, width, zeros);
        }
        const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        return padded(digits, end, width, zeros);
    }
    Columns& fixed(double value, int width, int precision, bool zeros = false)
    {
        char digits[400]; // the longest double in fixed notation fits
        const char* end = WriteFixed(digits, digits + sizeof digits, value, precision);
        // printf pads infinities and NaN with blanks.
        return padded(digits, end, width, zeros && std::isfinite(value));
    }
    QLatin1StringView text() const { return QLatin1StringView(text_, size_); }

private:
    Columns& append(const char* begin, const char* end)
    {
        while (begin < end && size_ < kMax)
            text_[size_++] = *begin++;
        return *this;
    }
    Columns& fill(qsizetype count, char c)
    {
        for (; count > 0 && size_ < kMax; --count)
            text_[size_++] = c;
        return *this;
    }
    Columns& padded(const char* begin, const char* end, int width, bool zeros)
    {
        const qsizetype missing = width - (end - begin);
        if (missing <= 0)
            return append(begin, end);
        if (!zeros)
            return fill(missing, ' ').append(begin, end);
        if (*begin == '-')
            append(begin, begin + 1), ++begin;
        return fill(missing, '0').append(begin, end);
    }

    char text_[kMax];
    qsizetype size_ = 0;
};

// The local moment of a row: its date and clock.
struct LocalMoment {
    QDate day;
    int hour, minute;
};

// The row text of the usual rows: a four-digit year, every whole number of
// one or two digits and every real column finite and below 10^6, so that
// each column has its usual form and the text stays far below 159
// characters. The same text as Columns writes; false for any other row.
bool quickRow(QString& out, int year, int month, double dayValue, const Sexagesimal& ra, bool south,
    const Sexagesimal& de, const LocalMoment& local, const RowValues& row)
{
    const int whole[] = { month, ra.whole, ra.minutes, ra.seconds, de.whole, de.minutes, de.seconds,
        local.hour, local.minute };
    for (const int v : whole)
        if (v < 0 || v > 99)
            return false;
    const double reals[] = { row.r, row.dist, row.elong, row.mag, row.az, row.alt };
    for (const double v : reals)
        if (!(std::abs(v) < 1e6))
            return false;
    if (year < 1000 || year > 9999 || !(dayValue >= 0.0 && dayValue < 1e6))
        return false;

    char text[160];
    char* p = text;
    const auto two = [&p](int v) {
        *p++ = static_cast<char>('0' + v / 10);
        *p++ = static_cast<char>('0' + v % 10);
    };
    const auto put = [&p](const char* literal) {
        while (*literal)
            *p++ = *literal++;
    };
    // "%<width>.<precision>f", zero-padded ("%0...") for values not below 0.
    const auto fixed = [&p](double v, int width, int precision, char pad) {
        char digits[32];
        const char* end = WriteFixed(digits, digits + sizeof digits, v, precision);
        const char* d = digits;
        if (pad == '0' && *d == '-')
            *p++ = *d++;
        for (qsizetype n = width - (end - digits); n > 0; --n)
            *p++ = pad;
        while (d < end)
            *p++ = *d++;
    };
    two(year / 100);
    two(year % 100);
    *p++ = '-';
    two(month);
    *p++ = '-';
    fixed(dayValue, 5, 2, '0');
    put("  ");
    two(ra.whole);
    *p++ = ':';
    two(ra.minutes);
    *p++ = ':';
    two(ra.seconds);
    put(south ? "  -" : "  +");
    two(de.whole);
    *p++ = ':';
    two(de.minutes);
    *p++ = ':';
    two(de.seconds);
    put("  ");
    fixed(row.r, 6, 3, ' ');
    *p++ = ' ';
    fixed(row.dist, 6, 3, ' ');
    *p++ = ' ';
    fixed(row.elong, 3, 0, ' ');
    *p++ = ' ';
    fixed(row.mag, 4, 1, ' ');
    *p++ = ' ';
    two(local.hour);
    *p++ = ':';
    two(local.minute);
    put(" ( ");
    fixed(row.az, 5, 1, ' ');
    put(", ");
    fixed(row.alt, 4, 1, ' ');
    put(")\n");
    out += QLatin1StringView(text, p - text);
    return true;
}

// "2012-04-03.90  05:23:09  +12:34:56   1.234  0.988  95 10.5 21:30 ( 123.4, 35.2)\n"
void appendRowText(QString& out, const LocalMoment& local, const RowValues& row)
{
    // The local date with the time as two decimals of the day; a time that
    // rounds to the next day (23:53 or later) is written as that day's .00.
    QDate day = local.day;
    double fraction = RoundHalfAway(local.hour / 24.0 + local.minute / 1440.0, 2);
    if (fraction >= 1.0) {
        day = day.addDays(1);
        fraction = 0.0;
    }
    int year = 0, month = 0, dayOfMonth = 0;
    day.getDate(&year, &month, &dayOfMonth);
    const Sexagesimal ra = sexagesimal(row.ra);
    // The sign is always written, also for a declination between 0 and -1.
    const Sexagesimal de = sexagesimal(std::abs(row.de));
    // "%4d-%02d-%05.2f  %02d:%02d:%02d  %c%02d:%02d:%02d  %6.3f %6.3f %3.0f %4.1f
    // %02d:%02d ( %5.1f, %4.1f)\n", at most 159 characters.
    const double dayValue = dayOfMonth + fraction;
    if (quickRow(out, year, month, dayValue, ra, std::signbit(row.de), de, local, row))
        return;
    Columns c;
    c.whole(year, 4).put("-").whole(month, 2, true).put("-");
    c.fixed(dayValue, 5, 2, true).put("  ");
    c.whole(ra.whole, 2, true).put(":").whole(ra.minutes, 2, true).put(":");
    c.whole(ra.seconds, 2, true).put(std::signbit(row.de) ? "  -" : "  +");
    c.whole(de.whole, 2, true).put(":").whole(de.minutes, 2, true).put(":");
    c.whole(de.seconds, 2, true).put("  ").fixed(row.r, 6, 3).put(" ").fixed(row.dist, 6, 3);
    c.put(" ").fixed(row.elong, 3, 0).put(" ").fixed(row.mag, 4, 1).put(" ");
    c.whole(local.hour, 2, true).put(":").whole(local.minute, 2, true).put(" ( ");
    c.fixed(row.az, 5, 1).put(", ").fixed(row.alt, 4, 1).put(")\n");
    out += c.text();
}

// The local moment of a row's best time: the date at 00:00 UT plus the best
// time plus the full offset (seconds rounded), as QDateTime::addSecs gives it.
LocalMoment localMoment(const QDate& day, const RowValues& row, qint64 offsetSecs)
{
    const qint64 secs = row.hours * 3600 + row.minutes * 60 + offsetSecs;
    const qint64 days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    const qint64 ofDay = secs - days * 86400;
    return { day.addDays(days), static_cast<int>(ofDay / 3600),
        static_cast<int>(ofDay % 3600 / 60) };
}

} // namespace

EphemRow EphemRowFor(
    const comet& entry, const QDateTime& date, const PlannerSite& site, const PlannerLimits& limits)
{
    const RowDate day = rowDate(date);
    ChosenElements chosen(entry);
    const std::optional<ephem> elements = chosen.of(entry.ChooseSets({ day.choice }).first());
    const RowValues values = rowFor(elements, day, site, limits);
    EphemRow row;
    row.outcome = values.outcome;
    if (!elements)
        return row;
    row.name = elements->name;
    if (values.outcome == RowOutcome::NoDarkness)
        return row;
    row.best = QDateTime(day.day, QTime(0, 0), Qt::UTC)
                   .addSecs(values.hours * 3600 + values.minutes * 60);
    row.local = row.best.addSecs(std::llround(site.offset * 3600.0));
    row.ra = values.ra;
    row.de = values.de;
    row.r = values.r;
    row.dist = values.dist;
    row.elong = values.elong;
    row.mag = values.mag;
    row.az = values.az;
    row.alt = values.alt;
    return row;
}

QString EphemHeader()
{
    return QStringLiteral(
        "  Date        R.A.      Decl.       r      D  Elong m1  Best Time ( A, h ) \n");
}

QString EphemRowText(const EphemRow& row)
{
    RowValues values;
    values.ra = row.ra;
    values.de = row.de;
    values.r = row.r;
    values.dist = row.dist;
    values.elong = row.elong;
    values.mag = row.mag;
    values.az = row.az;
    values.alt = row.alt;
    const QTime t = row.local.time();
    QString text;
    appendRowText(text, { row.local.date(), t.hour(), t.minute() }, values);
    return text;
}

EphemTable EphemGen(const PlannerSite& site, const PlannerLimits& limits, int interval, int steps,
    const QDateTime& start, const QString& comets, const CatalogueSnapshot& catalogue)
{
    QList<RowDate> dates;
    QList<QDateTime> choices;
    QDateTime d = start;
    for (int i = 0; i < steps; ++i, d = d.addDays(interval)) {
        dates << rowDate(d);
        choices << dates.last().choice;
    }
    // A comet's part of the table: its name, the header and its rows; the
    // comets are independent of each other, so they are computed side by
    // side and joined in list order.
    struct Block {
        QString text;
        bool missing = false; // no element set, or one that cannot be read
    };
    const QStringList designations = PlannerDesignations(comets, catalogue);
    std::vector<Block> blocks(designations.size());
    const qint64 offsetSecs = std::llround(site.offset * 3600.0);
    ForEachIndex(designations.size(), [&](qsizetype k) {
        Block& block = blocks[k];
        comet entry;
        entry.LoadComet(designations[k], catalogue);
        if (entry.elements.isEmpty()) {
            block.missing = true;
            return;
        }
        ChosenElements chosen(entry);
        const QList<SetChoice> choice = entry.ChooseSets(choices);
        for (qsizetype i = 0; i < dates.size(); ++i) {
            const std::optional<ephem> elements = chosen.of(choice[i]);
            const RowValues row = rowFor(elements, dates[i], site, limits);
            if (row.outcome == RowOutcome::NoElements)
                block.missing = true;
            if (row.outcome != RowOutcome::Row)
                continue;
            if (block.text.isEmpty()) {
                block.text.reserve(elements->name.size() + 100 * (dates.size() + 1));
                block.text += u'\n';
                block.text += elements->name;
                block.text += u'\n';
                block.text += EphemHeader();
            }
            appendRowText(block.text, localMoment(dates[i].day, row, offsetSecs), row);
        }
    });

    EphemTable table;
    qsizetype size = 0;
    for (const Block& block : blocks)
        size += block.text.size();
    table.text.reserve(size);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        table.text += blocks[k].text;
        if (blocks[k].missing)
            table.missing << designations[k];
    }
    return table;
}

EphemTable EphemGen(const PlannerSite& site, const PlannerLimits& limits, int interval, int steps,
    const QDateTime& start, const QString& comets)
{
    return EphemGen(site, limits, interval, steps, start, comets, CatalogueSnapshot::Read());
}

QList<SkyComet> PlotGen(const PlannerSite& site, const PlannerLimits& limits, const QDateTime& date,
    const QString& comets, const CatalogueSnapshot& catalogue, QStringList* missing)
{
    const RowDate day = rowDate(date);
    struct Place {
        std::optional<SkyComet> sky;
        bool unreadable = false;
    };
    const QStringList designations = PlannerDesignations(comets, catalogue);
    std::vector<Place> places(designations.size());
    const QList<QDateTime> moments { day.choice };
    ForEachIndex(designations.size(), [&](qsizetype k) {
        comet entry;
        entry.LoadComet(designations[k], catalogue);
        ChosenElements chosen(entry);
        const std::optional<ephem> elements = chosen.of(entry.ChooseSets(moments).first());
        const RowValues row = rowFor(elements, day, site, limits);
        places[k].unreadable = row.outcome == RowOutcome::NoElements;
        if (row.outcome != RowOutcome::Row)
            return;
        const QString destig = DestigFromName(elements->name);
        places[k].sky = SkyComet { destig.isEmpty() ? designations[k] : destig, row.ra, row.de };
    });
    QList<SkyComet> sky;
    for (std::size_t k = 0; k < places.size(); ++k) {
        if (places[k].unreadable && missing)
            *missing << designations[k];
        if (places[k].sky)
            sky << *places[k].sky;
    }
    return sky;
}
