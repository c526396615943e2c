/*
 * Turns journal entries into plain text and tests list lines against a filter; nothing is kept
 * between calls. EntryText collects its lines in a string list through two small lambdas, one for
 * section titles and one for named values, and joins them at the end. The entry's kind decides
 * which sections, lines and columns appear. The export takes the record texts as they are stored,
 * without building them again, and hands them to the file writer in one piece.
 */
#include "journal/journaltext.h"

#include "common/numtext.h"
#include "common/textfile.h"

#include <QStringList>
#include <cmath>

namespace {

// NaN is how an entry says "not known", so it is shown as a dash; an infinite value is shown the
// same way.
QString num(double v)
{
    return std::isfinite(v) ? PlainNumber(v) : QStringLiteral("-");
}

// Empty fields inside a record keep their place: "A", "", "B" gives "A; ; B". Only a record
// without fields becomes a dash.
QString record(const QStringList& r)
{
    return r.isEmpty() ? QStringLiteral("-") : r.join(QStringLiteral("; "));
}

} // namespace

QString EntryText(const JournalEntry& e)
{
    QStringList out;
    // Callers may pass an empty text for a missing value; the dash is put in here, so the line
    // itself is still shown.
    auto line = [&out](const QString& name, const QString& value) {
        out << name + QStringLiteral(": ") + (value.isEmpty() ? QStringLiteral("-") : value);
    };
    auto head = [&out](const QString& title) {
        // A blank line goes before each section except the first.
        if (!out.isEmpty())
            out << QString();
        out << QStringLiteral("== ") + title + QStringLiteral(" ==");
    };
    // Any kind other than "visual" is shown as CCD, here and in every branch below.
    const bool visual = e.isVisual();
    head(QStringLiteral("Observation"));
    line(QStringLiteral("Entry"), QString::number(e.id));
    if (e.derivedFrom > 0)
        line(QStringLiteral("Reduced again from entry"), QString::number(e.derivedFrom));
    line(QStringLiteral("Kind"), visual ? QStringLiteral("visual") : QStringLiteral("CCD"));
    // The ephemeris name is added only when it says more than the designation: "2P" with the name
    // "Encke" gives "2P (Encke)", while "2P" with the name "2P" stays "2P".
    line(QStringLiteral("Comet"),
        e.comet
            + (e.cometName.isEmpty() || e.cometName == e.comet
                    ? QString()
                    : QStringLiteral(" (") + e.cometName + QLatin1Char(')')));
    line(QStringLiteral("Date and time (UT)"), e.date + QLatin1Char(' ') + e.time);
    line(QStringLiteral("Element line"), e.elementLine);
    line(QStringLiteral("Written"), e.written);
    line(QStringLiteral("Program"), e.program);
    line(QStringLiteral("Submitted to the personal file"),
        e.submitted ? QStringLiteral("yes") : QStringLiteral("no"));

    head(QStringLiteral("Site and equipment"));
    line(QStringLiteral("Observer"), record(e.observer));
    // One arg() call with all four texts replaces the markers in a single pass, so a site name
    // that itself contains "%2" is left as it is.
    line(QStringLiteral("Site"),
        QStringLiteral("%1 (lon %2, lat %3, %4 m)")
            .arg(e.siteName, num(e.siteLon), num(e.siteLat), num(e.siteElev)));
    line(QStringLiteral("Telescope"), record(e.telescope));
    if (visual)
        line(QStringLiteral("Eyepiece"), record(e.eyepiece));
    else
        line(QStringLiteral("Camera"), record(e.camera));

    head(QStringLiteral("Method"));
    if (visual) {
        line(QStringLiteral("Estimate method"), e.method);
        line(QStringLiteral("Observation type"), e.obsType);
        line(QStringLiteral("Chart catalogue"), e.chartCatalogue);
    } else {
        line(QStringLiteral("Band"), e.band);
        line(QStringLiteral("ICQ method and source"), e.method + QLatin1Char(' ') + e.magSource);
        line(QStringLiteral("Corrections choice"), QString::number(e.corrections));
        line(QStringLiteral("Binning"), QString::number(e.binning));
        line(QStringLiteral("Pixel size (deg)"), num(e.pixelDeg));
        line(QStringLiteral("Afrho limit (km)"), num(e.afrhoLimitKm));
    }
    line(QStringLiteral("Extinction"), e.extinction);

    head(QStringLiteral("Circumstances"));
    line(QStringLiteral("Comet altitude (deg)"), num(e.cometAlt));
    line(QStringLiteral("Delta, r (AU), phase (deg)"),
        num(e.delta) + QStringLiteral(", ") + num(e.r) + QStringLiteral(", ") + num(e.phase));
    line(QStringLiteral("Sun altitude, Moon altitude (deg), Moon illumination"),
        num(e.sunAlt) + QStringLiteral(", ") + num(e.moonAlt) + QStringLiteral(", ")
            + num(e.moonIllum));

    head(QStringLiteral("Comet measures"));
    line(QStringLiteral("Coma (')"), e.coma);
    if (visual)
        line(QStringLiteral("DC"), e.dc);
    line(QStringLiteral("Tail (deg)"), e.tail);
    line(QStringLiteral("PA (deg)"), e.pa);
    if (!visual) {
        line(QStringLiteral("Exposure (s), frames"), e.exptime + QStringLiteral(", ") + e.frames);
        line(QStringLiteral("Comet centre (px)"),
            num(e.cometX) + QStringLiteral(", ") + num(e.cometY));
        line(QStringLiteral("Aperture radius (px)"), QString::number(e.aperture));
    }
    line(QStringLiteral("Comment"), e.comment);

    head(visual ? QStringLiteral("Comparison stars") : QStringLiteral("Measured objects"));
    // The titles must keep the order of the cells built in the loop below: 8 columns for a visual
    // entry, 11 for CCD.
    out << (visual
            ? QStringLiteral("flag | designation | RA, Dec | catalogue | mag | B-V | alt | degree")
            : QStringLiteral("flag | position | RA, Dec | source | mag | B-V | alt | inst. mag | "
                             "flux | sky | aperture"));
    // ref.value has two meanings: the estimated degree for a visual entry, the instrumental
    // magnitude for CCD. The second cell differs too, designation or identity, and only CCD rows
    // get the last three cells.
    for (const JournalStar& s : e.stars) {
        QStringList cells { s.ref.flag, visual ? s.ref.designation : s.ref.identity,
            num(s.ra) + QStringLiteral(", ") + num(s.de), s.catalogue, num(s.ref.mag), s.ref.bv,
            s.ref.alt, num(s.ref.value) };
        if (!visual)
            cells << num(s.flux) << num(s.sky) << num(s.aperture);
        out << cells.join(QStringLiteral(" | "));
    }
    if (!e.growth.empty()) {
        head(QStringLiteral("Growth curve"));
        out << QStringLiteral("radius (px) | magnitude | saturated");
        // The first arg() fills %1 with the radius; the second call then fills %2 and %3, the
        // lowest markers left.
        for (const auto& [radius, p] : e.growth)
            out << QStringLiteral("%1 | %2 | %3")
                       .arg(radius)
                       .arg(
                           num(p.magnitude), p.flag ? QStringLiteral("yes") : QStringLiteral("no"));
    }

    head(QStringLiteral("Results"));
    line(QStringLiteral("m1"), num(e.m1));
    // slope and spread are stored in the same two fields for both kinds but mean different things,
    // hence the different names.
    line(visual ? QStringLiteral("Fit slope") : QStringLiteral("Growth-curve slope"), num(e.slope));
    line(visual ? QStringLiteral("Fit spread (rms)") : QStringLiteral("Star spread (sd)"),
        num(e.spread));
    if (!e.afrho.isEmpty()) {
        // Trimmed because the join below puts in the line breaks; breaks at the table's ends would
        // show as blank lines. The ICQ record is trimmed for the same reason.
        out << AfrhoTable(e.afrho).trimmed();
    }
    line(QStringLiteral("ICQ record"), e.icq.trimmed());
    out << e.readable;

    if (!visual) {
        head(QStringLiteral("Image"));
        line(QStringLiteral("File"), e.imagePath);
        // A negative size means that none is known; the empty text becomes a dash in line().
        line(QStringLiteral("Size (bytes)"),
            e.imageSize < 0 ? QString() : QString::number(e.imageSize));
        line(QStringLiteral("Modified (UTC)"), e.imageModified);
        line(QStringLiteral("World coordinates"), e.wcsSource);
    }
    // join() puts breaks only between lines, so the last line gets its own.
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// All criteria must hold, and one left at its default lets every entry pass. A date of "2020/07"
// matches "2020/07/14" because only the start is compared; the kind must be equal as a whole.
bool FilterMatches(const JournalFilter& f, const JournalSummary& e)
{
    // Trimmed for the test as well as for the search, so a field holding only blanks does not
    // filter.
    if (!f.comet.trimmed().isEmpty() && !e.comet.contains(f.comet.trimmed(), Qt::CaseInsensitive))
        return false;
    if (!f.date.trimmed().isEmpty() && !e.date.startsWith(f.date.trimmed()))
        return false;
    if (!f.kind.isEmpty() && e.kind != f.kind)
        return false;
    // A negative value skips this test; 1 asks for submitted entries and 0 for those not
    // submitted.
    if (f.submitted >= 0 && e.submitted != (f.submitted == 1))
        return false;
    return true;
}

QString IcqExportText(const QList<JournalEntry>& entries)
{
    QString out;
    for (const JournalEntry& e : entries) {
        out += e.icq;
        // A break is added only when the text so far does not end with one, so records that bring
        // their own are not followed by blank lines.
        if (!out.endsWith(QLatin1Char('\n')))
            out += QLatin1Char('\n');
    }
    return out;
}

// The result and the reason in error are those of writeTextAtomic(), passed on unchanged.
bool ExportIcq(const QString& path, const QList<JournalEntry>& entries, QString* error)
{
    return writeTextAtomic(path, IcqExportText(entries), error);
}
