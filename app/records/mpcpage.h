// The observation table of a Minor Planet Center object page, read row by
// row. Only the row structure is relied on: a line holding <td class="ff">
// opens a row of six lines; line 1 is the date, line 4 the magnitude with
// its kind letter ("T" total, "N" nuclear), line 5 the observatory as
// "code &ndash; name".
#pragma once

#include <QList>
#include <QString>

struct MpcRow {
    QString date; // YYYY/MM/DD.ddddd
    QString kind; // "mpct" or "mpcn"
    double mag = 0.0; // magnitude
    QString code; // observatory code
    QString name; // observatory name
};

struct MpcScan {
    QList<MpcRow> rows; // rows with a magnitude, in page order
    QString error; // why the scan ended early; empty when it read the whole page
};

// Scans the page text. Rows whose magnitude cell holds neither "T" nor "N"
// are skipped; a magnitude that is not a number or an observatory cell
// without " &ndash; " ends the scan, keeping the rows read before.
MpcScan ScanMpcPage(const QString& page);
