#include "planner/ephemgen.h"

#include "catalogue/cataloguesnapshot.h"
#include "catalogue/comet.h"
#include "catalogue/designation.h"
#include "common/numtext.h"
#include "common/parallel.h"
#include "ephemeris/datetext.h"
#include "ephemeris/ephem.h"
#include "planner/plannercomets.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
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

// The element set a comet's previous date used, as read: the dates of a
// comet mostly use the same set with the same H0 and n.
struct ReadSet {
    QString text;
    std::optional<ephem> elements; // none: the text cannot be read
};

// The row of the element set chosen for the date.
EphemRow rowFor(const FoundElements& found, const RowDate& date, const PlannerSite& site,
    const PlannerLimits& limits, ReadSet& set)
{
    EphemRow row;
    try {
        if (found.elements.isEmpty())
            return row;
        if (found.elements != set.text) {
            set.text = found.elements;
            set.elements.reset();
            ephem read;
            read.readdb(found.elements);
            set.elements = read;
        }
        if (!set.elements)
            return row;
        // A fresh copy of the elements for every comet and date: no result
        // of another computation is kept.
        ephem c = *set.elements;
        row.name = c.name;

        c.compute(date.midnight, ephem::Comet | ephem::Bestt, site.longitude, site.latitude,
            limits.depression);
        if (c.tz == c.tv) {
            row.outcome = RowOutcome::NoDarkness;
            return row;
        }
        // 0 <= btime < 24: the best moment lies on the UT date itself.
        const int hours = static_cast<int>(c.btime);
        const int minutes = static_cast<int>((c.btime - hours) * 60.0);
        row.best = QDateTime(date.day, QTime(0, 0), Qt::UTC).addSecs(hours * 3600 + minutes * 60);
        row.local = row.best.addSecs(std::llround(site.offset * 3600.0));
        if (!(c.mag < limits.magLimit)) {
            row.outcome = RowOutcome::Faint;
            return row;
        }

        // The comet again at the best time as written, whole minutes.
        DateHour at = date.midnight;
        at.hour = hours + minutes / 60.0;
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
    } catch (const InputError&) {
        row.outcome = RowOutcome::NoElements;
    }
    return row;
}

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

// Columns of a row as printf writes "%[0]<width>d" and
// "%[0]<width>.<precision>f": std::to_chars gives the same digits (the exact
// binary value correctly rounded) without printf's cost.
struct Columns {
    std::string text;

    Columns& put(const char* literal)
    {
        text += literal;
        return *this;
    }
    Columns& whole(int value, int width, bool zeros = false)
    {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        return padded(digits, end, width, zeros);
    }
    Columns& fixed(double value, int width, int precision, bool zeros = false)
    {
        char digits[400]; // the longest double in fixed notation fits
        const auto end = std::to_chars(
            digits, digits + sizeof digits, value, std::chars_format::fixed, precision)
                             .ptr;
        // printf pads infinities and NaN with blanks.
        return padded(digits, end, width, zeros && std::isfinite(value));
    }

private:
    Columns& padded(const char* begin, const char* end, int width, bool zeros)
    {
        const qsizetype missing = width - (end - begin);
        if (missing <= 0) {
            text.append(begin, end);
        } else if (zeros) {
            if (*begin == '-')
                text += *begin++;
            text.append(missing, '0').append(begin, end);
        } else {
            text.append(missing, ' ').append(begin, end);
        }
        return *this;
    }
};

} // namespace

EphemRow EphemRowFor(
    const comet& entry, const QDateTime& date, const PlannerSite& site, const PlannerLimits& limits)
{
    const RowDate day = rowDate(date);
    ReadSet set;
    return rowFor(entry.FindElements(day.choice), day, site, limits, set);
}

QString EphemHeader()
{
    return QStringLiteral(
        "  Date        R.A.      Decl.       r      D  Elong m1  Best Time ( A, h ) \n");
}

QString EphemRowText(const EphemRow& row)
{
    // The local date with the time as two decimals of the day; a time that
    // rounds to the next day (23:53 or later) is written as that day's .00.
    const QTime t = row.local.time();
    QDate day = row.local.date();
    double fraction = RoundHalfAway(t.hour() / 24.0 + t.minute() / 1440.0, 2);
    if (fraction >= 1.0) {
        day = day.addDays(1);
        fraction = 0.0;
    }
    const Sexagesimal ra = sexagesimal(row.ra);
    // The sign is always written, also for a declination between 0 and -1.
    const Sexagesimal de = sexagesimal(std::abs(row.de));
    // "%4d-%02d-%05.2f  %02d:%02d:%02d  %c%02d:%02d:%02d  %6.3f %6.3f %3.0f %4.1f
    // %02d:%02d ( %5.1f, %4.1f)\n", at most 159 characters.
    Columns c;
    c.whole(day.year(), 4).put("-").whole(day.month(), 2, true).put("-");
    c.fixed(day.day() + fraction, 5, 2, true).put("  ");
    c.whole(ra.whole, 2, true).put(":").whole(ra.minutes, 2, true).put(":");
    c.whole(ra.seconds, 2, true).put(std::signbit(row.de) ? "  -" : "  +");
    c.whole(de.whole, 2, true).put(":").whole(de.minutes, 2, true).put(":");
    c.whole(de.seconds, 2, true).put("  ").fixed(row.r, 6, 3).put(" ").fixed(row.dist, 6, 3);
    c.put(" ").fixed(row.elong, 3, 0).put(" ").fixed(row.mag, 4, 1).put(" ");
    c.whole(t.hour(), 2, true).put(":").whole(t.minute(), 2, true).put(" ( ");
    c.fixed(row.az, 5, 1).put(", ").fixed(row.alt, 4, 1).put(")\n");
    return QString::fromLatin1(c.text.data(), std::min<qsizetype>(c.text.size(), 159));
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
    ForEachIndex(designations.size(), [&](qsizetype k) {
        Block& block = blocks[k];
        comet entry;
        entry.LoadComet(designations[k], catalogue);
        if (entry.elements.isEmpty()) {
            block.missing = true;
            return;
        }
        ReadSet set;
        const QList<FoundElements> found = entry.FindElements(choices);
        for (qsizetype i = 0; i < dates.size(); ++i) {
            const EphemRow row = rowFor(found[i], dates[i], site, limits, set);
            if (row.outcome == RowOutcome::NoElements)
                block.missing = true;
            if (row.outcome != RowOutcome::Row)
                continue;
            if (block.text.isEmpty())
                block.text += u'\n' + row.name + u'\n' + EphemHeader();
            block.text += EphemRowText(row);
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
    ForEachIndex(designations.size(), [&](qsizetype k) {
        comet entry;
        entry.LoadComet(designations[k], catalogue);
        ReadSet set;
        const EphemRow row = rowFor(entry.FindElements(day.choice), day, site, limits, set);
        places[k].unreadable = row.outcome == RowOutcome::NoElements;
        if (row.outcome != RowOutcome::Row)
            return;
        const QString destig = DestigFromName(row.name);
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
