// Comparison of an own observation with COBS observations of the same comet
// from 30 days before to 30 days after: the points to plot and the fitted
// photometric parameters H0 and n of m = H0 + 5 log D + 2.5 n log r.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Dates (UTC) and values of one series.
struct DatedPoints {
    QList<QDateTime> dates;
    QList<double> values;
    void add(const QDateTime& date, double value)
    {
        dates << date;
        values << value;
    }
    qsizetype size() const { return values.size(); }
};

struct CobsComparison {
    DatedPoints own; // the own magnitude
    DatedPoints ccd; // magnitudes of CCD observations
    DatedPoints visual; // magnitudes of visual observations
    DatedPoints curve; // the fitted light curve, 600 points 0.1 day apart
    DatedPoints ownComa; // the own coma diameter (arcmin)
    DatedPoints ccdComa; // coma diameters of CCD observations
    DatedPoints visualComa; // coma diameters of visual observations
    double h0 = 0.0;
    double n = 4.0;
    int used = 0; // downloaded records used in the fit
    QString error; // why nothing was compared (own record or elements); empty on success
    bool ok() const { return error.isEmpty(); }
};

// Decodes the own record text, loads the comet's element sets once and takes
// the set valid at the own date; then every downloaded line that decodes,
// has a readable date and is not negative ("[") gives candidates
// H0 = m - 5 log10 D - 2.5 n log10 r for n = 2..8 (ephemeris at the record's
// decimal date, 00:00). "ccd" records go to the CCD lists, "vis" to the
// visual lists (a coma only when its text holds a number; a blank coma is
// none), others count for the fit only. With fewer than 3 used records
// n = 4 and H0 the mean of its candidates (NaN without any); otherwise the n
// whose candidates have the smallest population standard deviation (the
// larger n on a tie) and their mean. The curve starts 30 days before the own
// date; it is left empty when H0 is not a number.
CobsComparison CompareObs(
    const QString& output, const QStringList& obsLines, const QString& destig);

// The curve label: "H0={:4.2f} n={:4.2f}".
QString CurveLabel(double h0, double n);

// The designation for the comparison from the readable text: its first line
// without ":"; not starting with a digit, its first two words ("C/2012 S1");
// otherwise the part before the first "/" ("12P"). When that gives nothing
// (a comet missing from the catalogue has an empty name), the designation
// field (columns 1-11) of the record text read back (DestigFromICQ).
QString CobsDesignation(const QString& readable, const QString& record);

// The proposed file name of a plot title: blanks to "_", "/" and ":" to "-",
// ".png" added ("103P 2024/03/05 21:07 ICQxx" -> "103P_2024-03-05_21-07_ICQxx.png").
QString FigureName(const QString& title);

// Everything the comparison dialog shows, and the download it needs.
struct CobsPlot {
    CobsComparison comparison;
    QString label; // CurveLabel; empty when nothing was fitted (H0 not a number)
    QDateTime start; // own date - 30 days
    QDateTime end; // own date + 30 days
};

// The comparison as the dialog runs it: nothing when the catalogue lookup
// (loadcometid, which shows its own message) finds no element line or when
// the own record cannot be read (the message then shows "Input error");
// otherwise the COBS list from start to end (YYYY/MM/DD) downloaded with
// loadcobscomet and compared. A failed download is reported (ReportFailure)
// and gives nothing. A comparison without an element set for the date shows
// "Elements not found" and gives nothing.
struct CobsRun {
    bool ok = false;
    CobsPlot plot;
};
CobsRun RunCobsComparison(const QString& destig, const QString& output);
