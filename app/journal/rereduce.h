// Journal entries made from what the visual and CCD workspaces reduced, and
// the reduction run again on an entry's stored inputs with the program's
// current reduction code, magnitude methods and the season and band chosen.
#pragma once

#include "config/sitelocation.h"
#include "journal/journalentry.h"
#include "observation/afrho.h"
#include "observation/reduction.h"
#include "observation/visualrecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Root mean square of the residuals of the visual fit y = mag + slope x;
// NaN without points.
double FitSpread(const QList<double>& x, const QList<double>& y, double mag, double slope);

// The entry of a visual reduction: the window's record input (with its
// reduction), the season, the site, the observer record, the circumstances,
// the picked stars with their positions, and the record and text built.
struct VisualJournalInput {
    VisualObsInput obs;
    QString extinction;
    SiteLocation site;
    QStringList observer; // ICQ code, first name, last name
    ObsCircumstances circumstances;
    QList<JournalStar> stars;
    QString record;
    QString readable;
};
JournalEntry VisualEntry(const VisualJournalInput& in);

// What a re-reduction may change; empty texts keep the entry's choice.
struct ReReduceChoice {
    QString extinction; // season choice ("No Extinction", "Winter", ...)
    QString band; // CCD filter band ("V", "R", "C", ...)
};

struct ReReduction {
    JournalEntry entry; // the new entry: id 0, derivedFrom the old id, not submitted
    QString error; // why the inputs did not reduce; empty on success
    bool ok() const { return error.isEmpty(); }
};

// Reduces the entry's stored inputs again: visual estimates through
// ProcessObs and BuildVisualRecord, CCD measurements through CalculateMag,
// the band's magnitude method (./config-files/magmethods.dat), CcdRecord and
// AfrhoCalc. The circumstances, site, equipment and fields are the stored
// ones, so an unchanged choice reproduces the entry's results exactly.
ReReduction ReReduce(const JournalEntry& old, const ReReduceChoice& choice = {});

// One compared value of the side-by-side view.
struct ReReduceRow {
    QString name;
    QString before;
    QString after;
    QString difference; // after - before for numbers; "changed" or "" for texts
};
// m1, slope, spread, extinction, band, the ICQ line and each Afρ row.
QList<ReReduceRow> CompareEntries(const JournalEntry& before, const JournalEntry& after);

// The entry of a CCD reduction: what the window's "Process obs." used.
struct CcdJournalInput {
    QString comet, date, time;
    QString cometName;
    QString elementLine;
    SiteLocation site;
    QStringList observer, telescope, camera;
    QString band; // FilterName of the filter choice
    QString method, magSource; // the band's magnitude method
    QString extinction;
    double cometAlt = 0.0; // 2 decimals
    double delta = 0.0, r = 0.0, phase = 0.0; // as the Afρ computation used them
    double moonAlt = 0.0, moonIllum = 0.0, sunAlt = 0.0;
    QString coma, tail, pa, exptime, frames, comment;
    int corrections = 0;
    int binning = 1; // of the comet image
    double pixelDeg = 0.0; // as the Afρ computation used it
    double afrhoLimitKm = 0.0;
    double cometX = kNoValue, cometY = kNoValue;
    int aperture = 0;
    GrowthCurve growth;
    QList<JournalStar> stars; // the records in order, the comet's included
    double m1 = 0.0, spread = 0.0, slope = 0.0;
    QList<AfrhoRow> afrho;
    QString record, readable;
    QString imagePath;
    qint64 imageSize = -1;
    QString imageModified;
    QString wcsSource;
};
JournalEntry CcdEntry(const CcdJournalInput& in);

// The ICQ lines (before ";") of two records one above the other, "Stored: "
// and "Now:    ", and under them a "^" below each column that differs.
QString IcqLineChanges(const QString& before, const QString& after);

// What the CCD magnitude is computed from: the comet's instrumental
// magnitude and altitude (its first record), the used stars and the
// extinction of the season at the entry's site. Nothing, with the reason in
// `error`, without a comet record or with an altitude that does not read.
struct CcdMagInput {
    double cometInst = 0.0;
    double cometAlt = 0.0;
    QList<MagStar> stars;
    ExtinctionAt extinction;
};
std::optional<CcdMagInput> CcdMagInputs(
    const JournalEntry& entry, const QString& extinction, QString* error);
