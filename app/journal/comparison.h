// The comparison of one comet's magnitudes: the observer's own visual m1 and
// CCD m1 from the journal (the CCD one also at the aperture nearest the
// visual coma and at fixed radii of 10" and 1'), and the nightly medians of
// the other observers in the local observation file, visual and CCD apart.
#pragma once

#include "journal/journalentry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A magnitude at a Julian Date.
struct MagPoint {
    double jd = 0.0;
    double mag = 0.0;
};

// The median of one night: the night is the whole part of the Julian Date
// (from noon UT to noon UT), the point stands at its midnight (night + 0.5).
struct NightMedian {
    long long night = 0;
    double median = 0.0;
    int count = 0;
};

// Whether a record line is a CCD (digital) observation: column 44 holds the
// letter of an exposure code ("a", "A", ...); otherwise it is visual.
bool IsCcdLine(const QString& line);

// The Julian Date of a record line's date columns 12-25 ("2020 07 20.85");
// nothing when they do not read.
std::optional<double> LineJd(const QString& line);

// The nightly medians of the magnitudes (columns 29-32) of the lines of one
// kind, leaving out negative observations ("[" in column 28), lines without
// a magnitude or date, and the lines of the observer `ownCode` (columns
// 76-80, blanks ignored). Sorted by night.
QList<NightMedian> NightlyMedians(const QStringList& lines, bool ccd, const QString& ownCode);

// The Julian Date of an entry's date and time (UT).
double EntryJd(const JournalEntry& entry);

// The comet's magnitude of a CCD entry in each aperture of its growth curve:
// radius in arc seconds and magnitude, as the reduction computes the full
// aperture's. Empty for a visual entry or an entry that does not reduce.
QList<std::pair<double, double>> CcdApertureMags(const JournalEntry& entry);

// The magnitude at `radius` arc seconds, linear between the two apertures
// round it (the nearest one within half a pixel beyond the ends); nothing
// outside the curve.
std::optional<double> MagAtRadius(const QList<std::pair<double, double>>& curve, double radius);

struct CometComparison {
    QString comet;
    QList<MagPoint> ownVisual;
    QList<MagPoint> ownCcd; // the full aperture, as reduced
    QList<MagPoint> ownCcdComa; // the aperture nearest the visual coma radius
    QList<MagPoint> ownCcd10; // 10" radius
    QList<MagPoint> ownCcd60; // 1' radius
    QList<NightMedian> othersVisual;
    QList<NightMedian> othersCcd;
    QStringList differences; // one line per own entry, labelled with its id
};

// The entries of the comet (any kind; re-reductions included) and the lines
// of its local observation file; the observer's own code leaves their own
// lines out of the medians. The coma of a CCD entry is taken from the own
// visual entry nearest in time (within 2 days), else from its own coma
// field.
CometComparison CompareComet(const QString& comet, const QList<JournalEntry>& entries,
    const QStringList& localLines, const QString& ownCode);
