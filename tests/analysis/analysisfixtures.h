// Shared pieces of the analysis tests: test data files, record lines made
// for a date, and working directories holding a comet's catalogue lines and
// local observation file.
#pragma once

#include "analysis/analysisrows.h"
#include "support/workdir.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The bytes of a file below tests/data.
QByteArray dataFile(const QString& relative);

// The lines of a file below tests/data, each with its line break.
QStringList dataLines(const QString& relative);

// A record line of `designation` at `date` (YYYY/MM/DD.ddddd) with a
// magnitude: an MPC total-magnitude record ("mpct") or, for "vis", a visual
// record with the given signs.
QString RecordLine(const QString& designation, const QString& date, double mag,
    const QString& kind = QStringLiteral("mpct"), const QString& observer = QStringLiteral("XXX"),
    const QString& uncsign = QStringLiteral(" "), const QString& negsign = QStringLiteral(" "));

// A row with the fields the filters read.
AnalysisRow Row(double days, double mag, const QString& kind = QStringLiteral("vis"),
    const QString& observer = QStringLiteral("AAA"), const QString& ret = QStringLiteral("2020"));

// Writes config-files/Elements.txt (records/Elements.txt) and, for 2P,
// config-files/CometData.dat (records/CometData_2P.dat) into the working
// directory.
void WriteCatalogue(const TempWorkDir& work);

// Writes the Hale-Bopp element line (the MPC list of epoch 2024-01-04) as
// config-files/Elements.txt and its ICQ records as its local file.
void WriteHaleBopp(const TempWorkDir& work);

// The independent straight-line least-squares fit y = a x + b; returns
// {b, a / 2.5, RMS residual}.
struct LineFit {
    double h0;
    double n;
    double rms;
};
LineFit IndependentFit(const QList<double>& x, const QList<double>& y);
