// The quick-look light curve of a comet: its recent COBS observations
// (./config-files/comet-cobs.txt) against days from now, and a model with
// the mean absolute magnitude and the slope 4.0 (10 log r).
#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

struct ActualCurve {
    enum Status {
        Ok,
        NoElements, // no line of Elements.txt or CustomElements.dat gives the designation
        NoObservations, // no readable observation of the designation in the file
    };
    Status status = NoElements;
    QString destig; // the designation looked up
    QString name; // the name field of the element line used
    QString params; // "absolute magnitude: 9.87 mag, slope: 4.0"
    QVector<double> x; // whole days (rounded down) from now to each observation
    QVector<double> y; // observed magnitudes
    QVector<double> t; // model days from now: min x - 5 to about 35, step 0.1
    QVector<double> m; // model magnitudes
    int skipped = 0; // lines of the designation that could not be read
};

// The curve of `designation` (reduced to its first two words unless it
// begins with a digit) at the UT moment `now`. An observation dated
// YYYY/MM/DD.dd counts at the whole hour of its day fraction. The elements
// are the last matching line of Elements.txt, then CustomElements.dat.
ActualCurve GetActualCurve(const QString& designation, const QDateTime& now);
