/*
 * Turns right clicks on a CCD image into photometry records, canvas marks and messages. click()
 * sorts them by mode: a star is measured and recorded at once, while a comet click only draws an
 * aperture and remembers its position for measureComet(). A star record is tied to its catalogue
 * star by an identity text, which refstars, the values of measured and the keys of starPhotometry
 * share. Star marks and the keys of measured use the truncated pixel position instead. Records
 * flagged "c" belong to the comet.
 */
#include "ccd/ccdsession.h"

#include "ccd/ccdsuggest.h"
#include "ccd/centroid.h"
#include "ccd/headerfields.h"
#include "common/numtext.h"
#include "ephemeris/ephem.h"
#include "ephemeris/inputerror.h"
#include "imaging/skycoords.h"

#include <QHash>
#include <QSet>
#include <cmath>

namespace {

SessionMessage critical(const QString& title, const QString& text)
{
    return { 1, title, text };
}

SessionMessage fromPhotom(const PhotomMessage& m)
{
    return { 1, m.title, m.text };
}

SessionMessage noStar()
{
    return { 0, QStringLiteral("No star found"),
        QStringLiteral("No star found or no APASS data available for this star") };
}

} // namespace

// Cuts the fractions off, so (512.7, 300.2) gives "512,300" and two centres within one pixel share
// a key. starClick() reads the numbers back out of this text when un-picking.
QString CcdSession::PositionKey(double x, double y)
{
    return QStringLiteral("%1,%2").arg(int(std::trunc(x))).arg(int(std::trunc(y)));
}

int CcdSession::searchRadius() const
{
    return CentroidRadius(binning);
}

// Clearing measured cuts the link from clicks to the star records that stay: a Shift click can no
// longer un-pick them, though measuring a star of the same identity still replaces its record.
void CcdSession::resetImageBound()
{
    marks.clear();
    measured.clear();
    cometClick.reset();
    tail.clear();
    astroStep = 0;
    astroImage.clear();
    astroCatalogue.clear();
}

void CcdSession::resetAll()
{
    resetImageBound();
    image = {};
    header = {};
    skyLevel = 0.0;
    binning = 1;
    starlist.clear();
    starlistSource = -1;
    refstars.clear();
    afrho.clear();
    cometBinning = 1;
    cometPixelDeg.reset();
    starPhotometry.clear();
    cometPhotometry.reset();
    cometCentre.reset();
}

// Works in three passes: index the usable stars of the new source, update or condemn each record,
// then drop the condemned ones with their marks. With a list of another source the index stays
// empty, so each star record is condemned.
int CcdSession::ChangeSource(const QString& source, int sourceIndex)
{
    // Holds pointers into starlist, which must not change until the records are done. The key has
    // to be built exactly as starClick() builds an identity, or no record finds its star.
    QHash<QString, const SessionStar*> byIdentity;
    if (starlistSource == sourceIndex)
        for (const SessionStar& star : starlist)
            if (star.mag != 50.0) // 50: no magnitude in this band
                byIdentity.insert(
                    PlainNumber(star.x) + QLatin1Char(',') + PlainNumber(star.y), &star);
    QSet<QString> gone;
    for (RefStar& rec : refstars) {
        if (rec.flag == QLatin1String("c")) {
            rec.source = source;
            continue;
        }
        const SessionStar* star = byIdentity.value(rec.identity);
        if (!star) {
            gone.insert(rec.identity);
            continue;
        }
        rec.mag = star->mag;
        rec.bv = star->bv ? PlainNumber(RoundHalfAway(*star->bv, 1)) : star->bvText;
        rec.source = source;
    }
    const qsizetype before = refstars.size();
    refstars.removeIf([&](const RefStar& r) {
        return r.flag != QLatin1String("c") && gone.contains(r.identity);
    });
    for (auto it = measured.begin(); it != measured.end();) {
        if (gone.contains(it.value())) {
            // The marks go first, because erase() ends the life of the key they are found by.
            removeStarMarks(it.key());
            it = measured.erase(it);
        } else {
            ++it;
        }
    }
    return int(before - refstars.size());
}

bool CcdSession::SourcesDiffer(const RefStars& records)
{
    QSet<QString> sources;
    for (const RefStar& r : records)
        sources.insert(r.source);
    return sources.size() > 1;
}

void CcdSession::removeStarMarks(const QString& key)
{
    marks.remove(key);
    marks.remove(key + QLatin1Char('i'));
    marks.remove(key + QLatin1Char('o'));
}

// Half-widths are R/3 + R for the inner box and R/3 + 2R for the outer, plus one centre pixel: R =
// 6 gives sides of 17 and 29.
void CcdSession::boxMarks(
    const QString& key, const SkyBackground& sky, int R, const QString& colour)
{
    const double inner = 2.0 * (R / 3.0 + R) + 1.0;
    const double outer = 2.0 * (R / 3.0 + 2.0 * R) + 1.0;
    marks[key + QLatin1Char('i')] = { MarkSpec::Kind::Rect, double(sky.innerCol),
        double(sky.innerRow), inner, inner, colour, 1.0 };
    marks[key + QLatin1Char('o')] = { MarkSpec::Kind::Rect, double(sky.outerCol),
        double(sky.outerRow), outer, outer, colour, 1.0 };
}

// The order of the tests matters: tail clicks work without an aperture, astrometry needs the field
// filled but not a valid radius, and only comet and star clicks reach the radius test.
ClickResult CcdSession::click(const ClickInput& in)
{
    if (in.mode == MeasureMode::Tail)
        return tailClick(in);
    if (in.apertureEmpty) {
        ClickResult r;
        r.message = critical(QStringLiteral("Aperture error"),
            QStringLiteral("Insert aperture radius in px first!"));
        return r;
    }
    if (in.mode == MeasureMode::Astrometry)
        return astrometryClick(in);
    ClickResult r;
    if (!in.radius.ok()) {
        r.message = critical(QStringLiteral("Aperture error"), in.radius.error);
        return r;
    }
    const int c = searchRadius();
    // Tests the centroid search radius, not the aperture, around the raw click; starClick() tests
    // the aperture later, around the final centre.
    if (!ApertureOnImage(in.x, in.y, c, image.rows, image.cols)) {
        r.message = fromPhotom(PhotomFailureMessage({ PhotomFailure::OutOfImage }));
        return r;
    }
    if (in.mode == MeasureMode::Comet) {
        drawCometAperture(in.x, in.y, in.radius.px);
        r.askComet = true;
        return r;
    }
    return starClick(in, in.radius.px);
}

// The first click stores a centroid, the second the raw position and yields length and angle, and
// a third clears both and starts over.
ClickResult CcdSession::tailClick(const ClickInput& in)
{
    ClickResult r;
    if (tail.size() == 1) {
        // Stored before the calculation, so after a header error the list holds two points and the
        // next click begins a new tail.
        tail << PixelPoint { in.x, in.y };
        const auto t = CalcTailpa(header, tail[0].x, tail[0].y, tail[1].x, tail[1].y);
        if (!t) {
            r.message = { 2, QStringLiteral("FITS Header error"),
                QStringLiteral("Cannot read image header, astrometry is not possible") };
            return r;
        }
        r.tailText = PlainNumber(RoundHalfAway(t->separation, 3));
        // Rounding can reach 360, which the remainder turns to 0: 359.6 becomes 360 and then 0.
        const int pa = int(std::lround(t->pa)) % 360;
        r.paText = PlainNumber(double(pa));
        r.tailChoices = true;
        return r;
    }
    // No point yet (search radius 15), or a third click starting again.
    const double radius = tail.isEmpty() ? 15.0 : searchRadius();
    tail.clear();
    tail << Centroid(image, in.x, in.y, skyLevel, radius);
    return r;
}

// Six clicks make three pairs: even steps take a centroid on the image, odd steps the nearest
// catalogue star. A failed odd click leaves astroStep alone, so only the catalogue star has to be
// clicked again.
ClickResult CcdSession::astrometryClick(const ClickInput& in)
{
    ClickResult r;
    if (astroStep == 0 || astroStep == 2 || astroStep == 4) {
        astroImage << Centroid(image, in.x, in.y, skyLevel, searchRadius());
        ++astroStep;
        return r;
    }
    const auto nearest = ClosestStar(in.x, in.y, starlist);
    if (!nearest) {
        r.message = noStar();
        return r;
    }
    astroCatalogue << PixelPoint { starlist[*nearest].x, starlist[*nearest].y };
    ++astroStep;
    if (astroStep < 6)
        return r;
    // The mean image-minus-catalogue offset is added to the reference pixel: offsets of 4, 5 and 6
    // px in x move CRPIX1 by 5. It is a pure shift; scale and rotation stay as they were.
    double dx = 0.0, dy = 0.0;
    const int n = int(std::min(astroImage.size(), astroCatalogue.size()));
    for (int i = 0; i < n; ++i) {
        dx += astroImage[i].x - astroCatalogue[i].x;
        dy += astroImage[i].y - astroCatalogue[i].y;
    }
    if (n > 0) {
        header.setNumber(QStringLiteral("CRPIX1"),
            header.number(QStringLiteral("CRPIX1")).value_or(0.0) + dx / n);
        header.setNumber(QStringLiteral("CRPIX2"),
            header.number(QStringLiteral("CRPIX2")).value_or(0.0) + dy / n);
    }
    // The catalogue positions belong to the old reference pixel, so they are dropped and
    // overlayAgain asks the window for new ones.
    starlist.clear();
    starlistSource = -1;
    astroImage.clear();
    astroCatalogue.clear();
    astroStep = 0;
    r.overlayAgain = true;
    return r;
}

// Measures a star, ties it to a catalogue star and replaces the record and marks it had. For a
// plain click the failing checks come before the first change, so a failed one leaves earlier
// measurements untouched.
ClickResult CcdSession::starClick(const ClickInput& in, int R)
{
    ClickResult r;
    const PixelPoint centre = in.centroid ? Centroid(image, in.x, in.y, skyLevel, searchRadius())
                                          : PixelPoint { in.x, in.y };
    if (!ApertureOnImage(centre.x, centre.y, R, image.rows, image.cols)) {
        r.message = fromPhotom(PhotomFailureMessage({ PhotomFailure::OutOfImage }));
        return r;
    }
    if (in.shift) {
        // Un-pick the nearest measured star strictly within 50 px.
        std::optional<QString> best;
        double bestD = 0.0;
        for (auto it = measured.cbegin(); it != measured.cend(); ++it) {
            const QStringList xy = it.key().split(QLatin1Char(','));
            const double sx = xy.value(0).toDouble(), sy = xy.value(1).toDouble();
            // The limit holds on each axis, so a star 45 px off in both, about 64 px away, still
            // counts. The squared distance then picks the nearest; with none in reach the click
            // ends without a message.
            if (!(std::fabs(sx - centre.x) < 50 && std::fabs(sy - centre.y) < 50))
                continue;
            const double d = (sx - centre.x) * (sx - centre.x) + (sy - centre.y) * (sy - centre.y);
            if (!best || d < bestD) {
                best = it.key();
                bestD = d;
            }
        }
        if (best) {
            const QString identity = measured.take(*best);
            removeStarMarks(*best);
            for (qsizetype i = 0; i < refstars.size(); ++i)
                if (refstars[i].flag != QLatin1String("c") && refstars[i].identity == identity) {
                    refstars.removeAt(i);
                    break;
                }
        }
        return r;
    }
    const auto sky = BackgroundSky(image, centre.x, centre.y, R);
    if (!sky) {
        r.message = fromPhotom(PhotomFailureMessage({ PhotomFailure::SkyError }));
        return r;
    }
    const PhotomResult p = Photometry(image, centre.x, centre.y, R, sky->sky, in.limit);
    if (!p.ok()) {
        r.message = fromPhotom(PhotomFailureMessage(p));
        return r;
    }
    if (p.flag) {
        r.message = fromPhotom(SaturationMessage());
        return r;
    }
    // A catalogue magnitude of 50 stands for a missing one: no comparison star.
    QList<SessionStar> comparison;
    for (const SessionStar& star : starlist)
        if (star.mag != 50.0)
            comparison << star;
    // Matching uses the raw click, not the centroid, and the index returned counts in comparison,
    // not in starlist.
    const auto nearest = ClosestStar(in.x, in.y, comparison);
    if (!nearest) {
        r.message = noStar();
        return r;
    }
    const SessionStar cat = comparison[*nearest];
    const QString identity = PlainNumber(cat.x) + QLatin1Char(',') + PlainNumber(cat.y);
    // A star measured again replaces its earlier measurement.
    for (auto it = measured.begin(); it != measured.end();) {
        if (it.value() == identity) {
            removeStarMarks(it.key());
            it = measured.erase(it);
        } else {
            ++it;
        }
    }
    refstars.removeIf(
        [&](const RefStar& s) { return s.flag != QLatin1String("c") && s.identity == identity; });

    const auto world = PixToWorld(header, centre.x, centre.y);
    double alt = std::numeric_limits<double>::quiet_NaN();
    if (world) {
        try {
            alt = RoundHalfAway(StarAlt(world->ra / 15.0, world->de, in.place.date, in.place.time,
                                    in.place.longitude, in.place.latitude),
                2);
        } catch (const InputError&) {
            // no date yet: the altitude stays unknown ("nan")
        }
    }
    const QString key = PositionKey(centre.x, centre.y);
    removeStarMarks(key);
    // Two catalogue stars can lead to the same pixel key, for instance when both centroids settle
    // on one bright star. The older record goes, so that the key points at one identity.
    if (measured.contains(key)) {
        const QString old = measured.take(key);
        refstars.removeIf(
            [&](const RefStar& s) { return s.flag != QLatin1String("c") && s.identity == old; });
    }
    marks[key] = { MarkSpec::Kind::Circle, centre.x, centre.y, double(R), 0.0,
        QStringLiteral("cyan"), 2.0 };
    boxMarks(key, *sky, R, QStringLiteral("cyan"));

    RefStar rec;
    rec.flag = QStringLiteral("o");
    rec.value = RoundHalfAway(p.magnitude, 4);
    rec.mag = cat.mag;
    rec.bv = cat.bv ? PlainNumber(RoundHalfAway(*cat.bv, 1)) : cat.bvText;
    rec.alt = PlainNumber(alt);
    rec.designation
        = world ? PlainNumber(world->ra) + QLatin1Char(',') + PlainNumber(world->de) : QString();
    rec.source = in.place.source;
    rec.identity = identity;
    measured[key] = identity;
    starPhotometry[identity] = Measured { p.net, sky->sky, R };
    refstars << rec;
    return r;
}

// Runs the suggestions through click(), so its edge, aperture and saturation checks apply here
// too. picked lists the stars tried, not those recorded: a failed one stays in it and adds a
// message.
CcdSession::SuggestPick CcdSession::pickSuggested(const ClickInput& in, int count)
{
    SuggestPick out;
    const CcdSuggestions s
        = SuggestSessionStars(*this, { in.radius.px, in.limit, in.centroid }, count);
    out.scores = s.scores;
    // The positions first: the clicks do not change the overlay, but read
    // them before any click all the same.
    QList<PixelPoint> at;
    for (int i : s.suggested())
        at << PixelPoint { starlist[i].x, starlist[i].y };
    out.picked = s.suggested();
    for (const PixelPoint& p : std::as_const(at)) {
        ClickInput c = in;
        c.x = p.x;
        c.y = p.y;
        c.mode = MeasureMode::Stars;
        c.shift = false;
        const ClickResult r = click(c);
        if (!r.message.isEmpty())
            out.messages << r.message;
    }
    return out;
}

// The old record is removed only if comet marks are present. After resetImageBound() there are
// none, so the comet record survives a new image until measureComet() replaces it.
void CcdSession::drawCometAperture(double x, double y, int R)
{
    if (marks.contains(QStringLiteral("comet"))) {
        marks.remove(QStringLiteral("comet"));
        marks.remove(QStringLiteral("cometi"));
        marks.remove(QStringLiteral("cometo"));
        for (qsizetype i = 0; i < refstars.size(); ++i)
            if (refstars[i].flag == QLatin1String("c")) {
                refstars.removeAt(i);
                break;
            }
    }
    marks[QStringLiteral("comet")]
        = { MarkSpec::Kind::Circle, x, y, double(R), 0.0, QStringLiteral("green"), 2.0 };
    if (const auto sky = BackgroundSky(image, x, y, R))
        boxMarks(QStringLiteral("comet"), *sky, R, QStringLiteral("green"));
    cometClick = PixelPoint { x, y };
}

CcdSession::CometOutcome CcdSession::measureComet(int R, bool centroid, bool acf, double limit,
    const AcfSettings& settings, double cometAlt, const QString& source,
    const std::optional<PixelScales>& scales)
{
    CometOutcome out;
    if (!cometClick) {
        // Nothing to measure: the growth curve measured before stays.
        out.message = { 1, QStringLiteral("Input error"),
            QStringLiteral("Comet position: right-click the comet on the image first.") };
        return out;
    }
    afrho.clear();
    CometMeasureInput in;
    in.x = cometClick->x;
    in.y = cometClick->y;
    in.R = R;
    in.centroid = centroid;
    in.acf = acf;
    in.skyLevel = skyLevel;
    in.searchRadius = searchRadius();
    in.limit = limit;
    in.settings = settings;
    const CometMeasure m = PerformCometMeasure(image, in);
    // Copied before the success test, so a failed measurement still leaves the curve it returned,
    // while the comet record and cometPhotometry stay as they were.
    afrho = m.curve;
    if (!m.ok()) {
        out.message = fromPhotom(m.message());
        return out;
    }
    RefStar rec;
    rec.flag = QStringLiteral("c");
    rec.value = RoundHalfAway(m.magnitude, 4);
    rec.mag = 0.0;
    rec.alt = PlainNumber(RoundHalfAway(cometAlt, 2));
    rec.source = source;
    for (qsizetype i = 0; i < refstars.size(); ++i)
        if (refstars[i].flag == QLatin1String("c")) {
            refstars.removeAt(i);
            break;
        }
    refstars << rec;
    cometPhotometry = Measured { m.last.net, m.last.sky, R };
    cometCentre = m.centre;
    if (scales)
        out.comaText = PlainNumber(ComaDiameter(R, *scales));
    return out;
}

void CcdSession::applyStarDialog(const RefStars& result)
{
    RefStars next = result;
    // Rows are paired by index, which works only with equal counts; otherwise the result keeps the
    // texts it came with.
    if (next.size() == refstars.size())
        for (qsizetype i = 0; i < next.size(); ++i) {
            next[i].designation = refstars[i].designation;
            next[i].identity = refstars[i].identity;
        }
    // An emptied list takes the marks with it; measured is cleared last because its keys name the
    // marks to remove.
    if (next.isEmpty() && !refstars.isEmpty()) {
        for (auto it = measured.cbegin(); it != measured.cend(); ++it) {
            marks.remove(it.key());
            marks.remove(it.key() + QLatin1Char('i'));
            marks.remove(it.key() + QLatin1Char('o'));
        }
        marks.remove(QStringLiteral("comet"));
        marks.remove(QStringLiteral("cometi"));
        marks.remove(QStringLiteral("cometo"));
        measured.clear();
    }
    refstars = next;
}
