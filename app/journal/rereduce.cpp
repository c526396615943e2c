/*
 * Builds journal entries from finished reductions, and reduces a stored entry again with another
 * extinction choice or, for CCD, another band. ReReduce() takes the visual or the CCD path; each
 * feeds the stored stars and circumstances through the reduction and the record building, then
 * through VisualEntry() or CcdEntry() to get a complete new entry. The old entry is only read, and
 * nothing is written to the journal here. A step that fails puts its reason in the result's error
 * and ends the path. CompareEntries() and IcqLineChanges() then show what differs between two
 * entries or their records.
 */
#include "journal/rereduce.h"

#include "common/numtext.h"
#include "common/version.h"
#include "config/configfiles.h"
#include "config/reftables.h"
#include "ephemeris/datetext.h"
#include "ephemeris/inputerror.h"
#include "observation/afrho.h"
#include "observation/ccdrecord.h"

#include <QDateTime>
#include <cmath>

namespace {

QString nowUtc()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// What both kinds start from. The id and derivedFrom stay 0 and submitted stays false, so a
// re-reduction begins as a new, unsubmitted entry. The written time is the moment the entry is
// built, not the moment it reaches the file.
JournalEntry commonEntry(const QString& kind)
{
    JournalEntry e;
    e.kind = kind;
    e.program = Version();
    e.written = nowUtc();
    return e;
}

// The site an entry was reduced for, as the reduction takes it.
SiteLocation storedSite(const JournalEntry& e)
{
    // The site comes from the entry, so a later change of the configured site does not alter a
    // re-reduction.
    SiteLocation site;
    site.name = e.siteName;
    site.lon = e.siteLon;
    site.lat = e.siteLat;
    site.elev = e.siteElev;
    return site;
}

void setSiteAndObserver(JournalEntry& e, const SiteLocation& site, const QStringList& observer)
{
    e.siteName = site.name;
    e.siteLon = site.lon;
    e.siteLat = site.lat;
    e.siteElev = site.elev;
    e.observer = observer;
}

// Only the extinction can differ from the stored reduction: stars, altitudes, site elevation,
// method and typed fields all come from the old entry.
ReReduction reReduceVisual(const JournalEntry& old, const QString& extinction)
{
    ReReduction out;
    RefStars refs;
    for (const JournalStar& s : old.stars)
        refs << s.ref;
    // Everything after this needs a valid fit, so a failed reduction returns at once with
    // out.entry still at its defaults.
    const VisualReduction red = ProcessObs(refs, extinction, old.cometAlt, old.siteElev);
    if (!red.ok()) {
        out.error = red.error;
        return out;
    }
    VisualJournalInput in;
    VisualObsInput& o = in.obs;
    o.comet = old.comet;
    o.date = old.date;
    o.time = old.time;
    o.coma = old.coma;
    o.tail = old.tail;
    o.pa = old.pa;
    o.dc = old.dc;
    o.method = old.method;
    o.obsType = old.obsType;
    o.catalogue = old.chartCatalogue;
    o.telescope = old.telescope;
    o.eyepiece = old.eyepiece;
    // value() gives an empty text when the stored record is too short, where operator[] would read
    // outside the list.
    o.obscode = old.observer.value(0);
    o.comment = old.comment;
    o.name = old.cometName;
    o.cometAlt = old.cometAlt;
    o.reduction = red;
    const VisualRecord record = BuildVisualRecord(o);
    if (!record.ok()) {
        out.error = record.error;
        return out;
    }
    in.extinction = extinction;
    in.site = storedSite(old);
    in.observer = old.observer;
    in.circumstances.comet.name = old.cometName;
    in.circumstances.moonAlt = old.moonAlt;
    in.circumstances.moonIllum = old.moonIllum;
    in.circumstances.sunAlt = old.sunAlt;
    in.stars = old.stars;
    in.record = record.build.record;
    in.readable = ReadableWithObserver(
        record.build.summary, old.observer.value(1), old.observer.value(2), old.siteName);
    // VisualEntry() copies the element line, delta, r and phase from in.circumstances, where they
    // have not been set. The stored values must therefore be put in after this call; earlier they
    // would be overwritten.
    out.entry = VisualEntry(in);
    // What the visual entry takes from the circumstances is stored.
    out.entry.elementLine = old.elementLine;
    out.entry.delta = old.delta;
    out.entry.r = old.r;
    out.entry.phase = old.phase;
    return out;
}

// No image is measured again: instrumental magnitudes, growth curve, pixel positions and catalogue
// magnitudes stay as stored. A new extinction changes the magnitudes; a new band changes the
// method and source codes and the solar magnitude used for Afρ.
ReReduction reReduceCcd(const JournalEntry& old, const QString& extinction, const QString& band)
{
    ReReduction out;
    // The reason for a failure is written straight into out.error, so there is nothing to add
    // before returning.
    const auto inputs = CcdMagInputs(old, extinction, &out.error);
    if (!inputs)
        return out;
    const QList<MagStar>& stars = inputs->stars;
    const ExtinctionAt& ext = inputs->extinction;
    // Two comet altitudes are in use. This one, read from the comet's own row among the measured
    // objects, goes into the magnitude and Afρ; old.cometAlt goes into the note and the new entry.
    const double cometRecordAlt = inputs->cometAlt;
    const CometMag mag = CalculateMag(inputs->cometInst, cometRecordAlt, stars, ext);
    // The codes are looked up for the band instead of being copied from old.method and
    // old.magSource, so they can change with the table even when the band stays the same.
    const auto method = MagMethods(band);
    if (!method) {
        out.error
            = QStringLiteral("./config-files/magmethods.dat has no line for the band ") + band;
        return out;
    }
    // These scales serve the ICQ record only; the Afρ calculation below takes old.pixelDeg.
    const auto scales = CameraPixelScales(
        old.camera.value(6), old.camera.value(7), old.telescope.value(3), old.binning);
    if (!scales) {
        out.error = QStringLiteral(
            "The camera's pixel size or the telescope's focal length is not a number above 0.");
        return out;
    }
    CcdRecordInput in;
    in.comet = old.comet;
    in.date = old.date;
    in.time = old.time;
    in.telescope = old.telescope;
    in.camera = old.camera;
    in.obscode = old.observer.value(0);
    in.method = method->method;
    in.magsrc = method->catalogue;
    in.corr = old.corrections;
    in.mag = mag.mag;
    in.error = mag.sd;
    in.scales = *scales;
    in.coma = old.coma;
    in.tail = old.tail;
    in.pa = old.pa;
    in.exptime = old.exptime;
    in.frames = old.frames;
    // mag.values are the star values of this run, so the note agrees with the new magnitude and
    // not with the stored note.
    in.note = CcdNote(old.cometAlt, mag.values, old.comment);
    icqcode record = CcdRecord(in);
    // The built record goes into the entry, so a field that cannot be written ends the
    // re-reduction; the message starts with the field's name.
    const IcqBuild built = record.build_icq();
    if (!built.ok()) {
        out.error = built.field + QStringLiteral(": ") + built.error;
        return out;
    }
    AfrhoInput a;
    a.curve = old.growth;
    a.stars = stars;
    a.extinction = ext;
    a.cometAlt = cometRecordAlt;
    a.pixelDeg = old.pixelDeg;
    a.delta = old.delta;
    a.r = old.r;
    a.phase = old.phase;
    a.sigma = mag.sd;
    // Taken from the ICQ record and not from old.comet, so the record has to be made before this
    // step.
    a.comet = record.comet;
    a.date = old.date;
    a.time = old.time;
    a.band = band;
    a.sunMag = GetSunMag(band) ? GetSunMag(band)->magnitude : 0.0;
    a.limitKm = old.afrhoLimitKm;
    const AfrhoResult af = AfrhoCalc(a);

    CcdJournalInput c;
    c.comet = old.comet;
    c.date = old.date;
    c.time = old.time;
    c.cometName = old.cometName;
    c.elementLine = old.elementLine;
    c.site = storedSite(old);
    c.observer = old.observer;
    c.telescope = old.telescope;
    c.camera = old.camera;
    c.band = band;
    c.method = method->method;
    c.magSource = method->catalogue;
    c.extinction = extinction;
    c.cometAlt = old.cometAlt;
    c.delta = old.delta;
    c.r = old.r;
    c.phase = old.phase;
    c.moonAlt = old.moonAlt;
    c.moonIllum = old.moonIllum;
    c.sunAlt = old.sunAlt;
    c.coma = old.coma;
    c.tail = old.tail;
    c.pa = old.pa;
    c.exptime = old.exptime;
    c.frames = old.frames;
    c.comment = old.comment;
    c.corrections = old.corrections;
    c.binning = old.binning;
    c.pixelDeg = old.pixelDeg;
    c.afrhoLimitKm = old.afrhoLimitKm;
    c.cometX = old.cometX;
    c.cometY = old.cometY;
    c.aperture = old.aperture;
    c.growth = old.growth;
    c.stars = old.stars;
    c.m1 = mag.mag;
    c.spread = mag.sd;
    // The slope comes from the Afρ calculation, while m1 and the spread come from CalculateMag();
    // both must have run before the entry is filled.
    c.slope = af.slope;
    c.afrho = af.rows;
    c.record = built.record;
    c.readable = ReadableWithObserver(
        built.summary, old.observer.value(1), old.observer.value(2), old.siteName);
    // Copied, since the image file is not opened here: the size and time describe it as it was
    // when first measured.
    c.imagePath = old.imagePath;
    c.imageSize = old.imageSize;
    c.imageModified = old.imageModified;
    c.wcsSource = old.wcsSource;
    out.entry = CcdEntry(c);
    return out;
}

// Unlike the entry text, the comparison leaves an unknown value empty instead of showing a dash.
QString number(double v)
{
    return std::isfinite(v) ? PlainNumber(v) : QString();
}

QString numberDifference(double before, double after)
{
    if (!std::isfinite(before) || !std::isfinite(after))
        return QString();
    const double d = after - before;
    const QString text = QString::number(d, 'f', 3);
    return d > 0 ? QLatin1Char('+') + text : text;
}

} // namespace

// Sorts the measured objects by flag: "c" is the comet, "o" a comparison star, and rows with
// another flag are left out. The caller must pass a valid error pointer, as it is written without
// a test.
std::optional<CcdMagInput> CcdMagInputs(
    const JournalEntry& entry, const QString& extinction, QString* error)
{
    CcdMagInput in;
    const double elev = entry.siteElev;
    // For kNoExtinction the function is left unset. Otherwise the choice and the elevation are
    // captured by value, because the function is returned in the result and outlives this call's
    // arguments.
    if (extinction != QLatin1String(kNoExtinction))
        in.extinction
            = [extinction, elev](double alt) { return extcalc(extinction, alt, elev).mag; };
    bool haveComet = false;
    // degconvert() reports an unreadable altitude by throwing InputError. It is caught here and
    // turned into an error text, so one bad altitude gives no result at all, not a reduction with
    // fewer stars.
    try {
        for (const JournalStar& s : entry.stars) {
            if (s.ref.flag == QLatin1String("c")) {
                // Only the first comet row counts; later ones are passed over and their altitudes
                // not even read.
                if (!haveComet) {
                    haveComet = true;
                    in.cometInst = s.ref.value;
                    in.cometAlt = degconvert(s.ref.alt);
                }
            } else if (s.ref.flag == QLatin1String("o")) {
                in.stars << MagStar { s.ref.value, s.ref.mag, degconvert(s.ref.alt) };
            }
        }
    } catch (const InputError& e) {
        *error
            = QStringLiteral("An altitude of the measured objects cannot be read: ") + e.message();
        return std::nullopt;
    }
    // Without a comet row the instrumental magnitude and altitude would be meaningless. An empty
    // star list, by contrast, is not refused here.
    if (!haveComet) {
        *error = QStringLiteral("The entry holds no comet measurement.");
        return std::nullopt;
    }
    return in;
}

// Root mean square of the distances from the line y = mag + slope * x, divided by n and not n - 1.
// With mag 10, slope 1 and the points (0, 10) and (1, 11.2) the distances are 0 and 0.2, which
// gives sqrt(0.04 / 2), about 0.141. Without points the result is NaN, and extra values in the
// longer list are ignored.
double FitSpread(const QList<double>& x, const QList<double>& y, double mag, double slope)
{
    const qsizetype n = std::min(x.size(), y.size());
    if (n == 0)
        return kNoValue;
    double sum = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        const double d = y[i] - (mag + slope * x[i]);
        sum += d * d;
    }
    return std::sqrt(sum / double(n));
}

// The CCD fields stay at their defaults, such as an empty band and an image size of -1. The
// comet's altitude comes from the observation input, the other circumstances from
// in.circumstances.
JournalEntry VisualEntry(const VisualJournalInput& in)
{
    JournalEntry e = commonEntry(QString::fromLatin1(kKindVisual));
    const VisualObsInput& o = in.obs;
    e.comet = o.comet;
    e.cometName = o.name;
    e.elementLine = in.circumstances.elementLine;
    e.date = o.date;
    e.time = o.time;
    setSiteAndObserver(e, in.site, in.observer);
    e.telescope = o.telescope;
    e.eyepiece = o.eyepiece;
    e.method = o.method;
    e.extinction = in.extinction;
    e.obsType = o.obsType;
    e.chartCatalogue = o.catalogue;
    e.cometAlt = o.cometAlt;
    e.delta = in.circumstances.comet.dist;
    e.r = in.circumstances.comet.r;
    e.phase = in.circumstances.comet.phase;
    e.moonAlt = in.circumstances.moonAlt;
    e.moonIllum = in.circumstances.moonIllum;
    e.sunAlt = in.circumstances.sunAlt;
    e.coma = o.coma;
    e.dc = o.dc;
    e.tail = o.tail;
    e.pa = o.pa;
    e.comment = o.comment;
    e.stars = in.stars;
    e.m1 = o.reduction.mag;
    e.slope = o.reduction.slope;
    // The spread is worked out here from the fit's own points, so x and y must still belong to the
    // same reduction as mag and slope.
    e.spread = FitSpread(o.reduction.x, o.reduction.y, o.reduction.mag, o.reduction.slope);
    e.icq = in.record;
    e.readable = in.readable;
    e.wcsSource = QStringLiteral("chart");
    return e;
}

// Copies only and calculates nothing: m1, slope, spread and the Afρ rows must be final when it is
// called. The visual fields dc, eyepiece, obsType and chartCatalogue stay empty.
JournalEntry CcdEntry(const CcdJournalInput& in)
{
    JournalEntry e = commonEntry(QString::fromLatin1(kKindCcd));
    e.comet = in.comet;
    e.cometName = in.cometName;
    e.elementLine = in.elementLine;
    e.date = in.date;
    e.time = in.time;
    setSiteAndObserver(e, in.site, in.observer);
    e.telescope = in.telescope;
    e.camera = in.camera;
    e.method = in.method;
    e.band = in.band;
    e.magSource = in.magSource;
    e.extinction = in.extinction;
    e.cometAlt = in.cometAlt;
    e.delta = in.delta;
    e.r = in.r;
    e.phase = in.phase;
    e.moonAlt = in.moonAlt;
    e.moonIllum = in.moonIllum;
    e.sunAlt = in.sunAlt;
    e.coma = in.coma;
    e.tail = in.tail;
    e.pa = in.pa;
    e.comment = in.comment;
    e.exptime = in.exptime;
    e.frames = in.frames;
    e.corrections = in.corrections;
    e.binning = in.binning;
    e.pixelDeg = in.pixelDeg;
    e.afrhoLimitKm = in.afrhoLimitKm;
    e.cometX = in.cometX;
    e.cometY = in.cometY;
    e.aperture = in.aperture;
    e.growth = in.growth;
    e.stars = in.stars;
    e.m1 = in.m1;
    e.slope = in.slope;
    e.spread = in.spread;
    e.afrho = in.afrho;
    e.icq = in.record;
    e.readable = in.readable;
    e.imagePath = in.imagePath;
    e.imageSize = in.imageSize;
    e.imageModified = in.imageModified;
    e.wcsSource = in.wcsSource;
    return e;
}

ReReduction ReReduce(const JournalEntry& old, const ReReduceChoice& choice)
{
    // An empty choice keeps the stored value, so a default choice repeats the reduction with the
    // stored settings. The band choice has no effect on a visual entry.
    const QString extinction = choice.extinction.isEmpty() ? old.extinction : choice.extinction;
    ReReduction out = old.isVisual()
        ? reReduceVisual(old, extinction)
        : reReduceCcd(old, extinction, choice.band.isEmpty() ? old.band : choice.band);
    // Names the entry directly reduced from, not the first of a chain: reducing entry 7, itself
    // made from 3, gives 7. It needs old to have been written already, as an id of 0 would mean
    // "none".
    if (out.ok())
        out.entry.derivedFrom = old.id;
    return out;
}

// The rows follow the kind of the first entry; a re-reduction keeps the kind, so both sides hold
// the same fields.
QList<ReReduceRow> CompareEntries(const JournalEntry& before, const JournalEntry& after)
{
    QList<ReReduceRow> rows;
    auto numberRow = [&rows](const QString& name, double b, double a) {
        rows << ReReduceRow { name, number(b), number(a), numberDifference(b, a) };
    };
    auto textRow = [&rows](const QString& name, const QString& b, const QString& a) {
        rows << ReReduceRow { name, b, a, b == a ? QString() : QStringLiteral("changed") };
    };
    numberRow(QStringLiteral("m1"), before.m1, after.m1);
    numberRow(QStringLiteral("Slope"), before.slope, after.slope);
    numberRow(QStringLiteral("Spread"), before.spread, after.spread);
    textRow(QStringLiteral("Extinction"), before.extinction, after.extinction);
    if (!before.isVisual()) {
        textRow(QStringLiteral("Band"), before.band, after.band);
        textRow(QStringLiteral("Method"), before.method, after.method);
    }
    // Only the part before the first ";" is compared, so a change in the note alone does not count
    // as a changed line.
    textRow(QStringLiteral("ICQ line"), before.icq.section(QLatin1Char(';'), 0, 0),
        after.icq.section(QLatin1Char(';'), 0, 0));
    // Afρ rows are paired by position, not by radius. When one entry has more rows, the missing
    // side becomes NaN and shows as an empty cell without a difference.
    const qsizetype n = std::max(before.afrho.size(), after.afrho.size());
    for (qsizetype i = 0; i < n; ++i) {
        const double rb = i < before.afrho.size() ? before.afrho[i].afrho : kNoValue;
        const double ra = i < after.afrho.size() ? after.afrho[i].afrho : kNoValue;
        // The radius in the row's name is that of the new entry, or of the old one where the new
        // has no such row. Decimals are cut off, not rounded: 10000.6 becomes 10000.
        const double km
            = i < after.afrho.size() ? after.afrho[i].radiusKm : before.afrho[i].radiusKm;
        numberRow(QStringLiteral("Af\u03c1 at %1 km (cm)").arg(std::trunc(km)), rb, ra);
    }
    return rows;
}

// Compares the two lines column by column, as suits a record with fixed columns; a character
// inserted early marks everything that shifts after it.
QString IcqLineChanges(const QString& before, const QString& after)
{
    const QString a = before.section(QLatin1Char(';'), 0, 0);
    const QString b = after.section(QLatin1Char(';'), 0, 0);
    QString marks;
    // Past the end of the shorter line mid() gives an empty text, so each extra character is
    // marked: "12.3" against "12.45" gives three blanks and "^^".
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        marks += a.mid(i, 1) == b.mid(i, 1) ? QLatin1Char(' ') : QLatin1Char('^');
    // Blanks after the last mark carry nothing; for equal lines no mark is left at all.
    while (marks.endsWith(QLatin1Char(' ')))
        marks.chop(1);
    // Both labels and the blanks before the marks are 8 characters wide, so in a fixed-width font
    // each "^" stands under its column. Changing one label means changing all three.
    return QStringLiteral("Stored: ") + a + QStringLiteral("\nNow:    ") + b
        + QStringLiteral("\n        ") + marks;
}
