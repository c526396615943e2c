// One entry of the observation journal: everything a visual or CCD
// reduction used and gave, so that it can be shown again and reduced again.
#pragma once

#include "observation/afrhotable.h"
#include "observation/growthcurve.h"
#include "records/refstar.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <limits>

inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// The two kinds of entry, as stored in the "kind" column.
inline constexpr const char* kKindVisual = "visual";
inline constexpr const char* kKindCcd = "ccd";

// One comparison star (or, flag "c", the comet of a CCD measurement) as the
// reduction used it.
struct JournalStar {
    RefStar ref; // flag, degree or instrumental magnitude, catalogue
                 // magnitude, B-V, altitude text, designation, source, identity
    double ra = kNoValue; // J2000 degrees, when known
    double de = kNoValue;
    QString catalogue; // visual: the chart's catalogue ("TYC-2"); CCD: the
                       // magnitude source ("APASS V mag")
    // CCD measurement: net flux (counts), sky level per pixel, aperture
    // radius (pixels); NaN when not measured here.
    double flux = kNoValue;
    double sky = kNoValue;
    double aperture = kNoValue;

    bool operator==(const JournalStar& o) const;
};

struct JournalEntry {
    qint64 id = 0; // 0 before it is written
    qint64 derivedFrom = 0; // the entry a re-reduction was made from; 0 none
    QString written; // UTC instant of writing, ISO 8601
    QString kind; // kKindVisual or kKindCcd
    QString program; // the program's name and version

    // The comet and the instant.
    QString comet; // designation as typed ("C/2020 F3", "2P")
    QString cometName; // the ephemeris name
    QString elementLine; // the element line the circumstances came from
    QString date; // YYYY/MM/DD (UT)
    QString time; // HH:MM (UT)

    // Site and equipment, the configuration records as used.
    QString siteName;
    double siteLon = 0.0, siteLat = 0.0, siteElev = 0.0;
    QStringList observer; // ICQ code, first name, last name
    QStringList telescope;
    QStringList eyepiece; // visual
    QStringList camera; // CCD

    // Kind, method and choices.
    QString method; // visual: "Morris", "Sidgwick", "Bobrovnikoff"; CCD: ICQ method code
    QString band; // CCD filter band ("V", "R", "C", ...); empty for visual
    QString magSource; // CCD: the comparison-star source code of the band
    QString extinction; // the season choice ("No Extinction", "Winter", ...)
    QString obsType; // visual: "Positive", "Uncertain", "Negative"
    QString chartCatalogue; // visual: the chart's catalogue

    // Circumstances as computed for the observation.
    double cometAlt = 0.0; // degrees, 2 decimals
    double delta = kNoValue, r = kNoValue, phase = kNoValue; // AU, AU, degrees
    double moonAlt = kNoValue, moonIllum = kNoValue, sunAlt = kNoValue;

    // Comet measures: the fields as typed.
    QString coma, dc, tail, pa;
    QString comment;
    // CCD: exposure, frames, corrections choice, binning of the comet image,
    // its pixel size (degrees; NaN when taken from the camera), the Afρ
    // limit (km), the comet click and aperture radius (pixels).
    QString exptime, frames;
    int corrections = 0;
    int binning = 1;
    double pixelDeg = kNoValue;
    double afrhoLimitKm = kNoValue;
    double cometX = kNoValue, cometY = kNoValue;
    int aperture = 0;
    GrowthCurve growth;

    // Comparison stars, in the reduction's order.
    QList<JournalStar> stars;

    // Results.
    double m1 = kNoValue; // comet magnitude
    double slope = kNoValue; // visual: fit slope; CCD: growth-curve slope at the largest radius
    double spread = kNoValue; // CCD: deviation of the star values; visual: rms of the fit
    QList<AfrhoRow> afrho;
    QString icq; // the record text (ICQ line, ";", note and line break)
    QString readable; // the summary shown with it

    // The image (CCD): path, size in bytes, modification time (ISO 8601 UTC)
    // and where its world coordinates came from.
    QString imagePath;
    qint64 imageSize = -1;
    QString imageModified;
    QString wcsSource;

    bool submitted = false; // appended to the personal file

    bool isVisual() const { return kind == QLatin1String(kKindVisual); }
};

// One line of the journal's list.
struct JournalSummary {
    qint64 id = 0;
    QString comet;
    QString date;
    QString time;
    QString kind;
    QString method;
    QString extinction;
    double m1 = kNoValue;
    bool submitted = false;
    qint64 derivedFrom = 0;
};
