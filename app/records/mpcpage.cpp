/*
 * Walks through the page line by line and collects observation rows, using a line counter as its
 * only guide to the table layout. A line with a date cell starts a row, the fourth line supplies
 * the magnitude and the fifth the observatory, where the row is stored. The first unreadable cell
 * stops the scan, and the rows found before it are returned together with the error.
 */
#include "records/mpcpage.h"

#include "records/icqcolumns.h"
#include "records/obsfiles.h"

#include <QStringList>

namespace {

const QString kCellOpen = QStringLiteral("<td class=\"ff\">");
const QString kMagOpen = QStringLiteral("<td class=\"ff rj\">");
const QString kCellClose = QStringLiteral("</td>");
const QString kDash = QStringLiteral(" &ndash; ");

QString cellText(const QString& line, const QString& open)
{
    // Trimming happens before the tags are removed, so blanks inside the cell survive.
    QString text = line.trimmed();
    text.remove(open);
    text.remove(kCellClose);
    return text;
}

} // namespace

MpcScan ScanMpcPage(const QString& page)
{
    MpcScan scan;
    const QStringList lines = SplitLines(page);
    // 0 means looking for a date cell; otherwise it is the position within the current row, the
    // date line being 1.
    int counter = 0;
    MpcRow row;
    bool hasMagnitude = false;
    for (const QString& line : lines) {
        if (counter == 0) {
            if (!line.contains(kCellOpen))
                continue;
            counter = 1;
            row = MpcRow();
            hasMagnitude = false;
            // "2020 07 05.12" becomes "2020/07/05.12", the form roundDate splits.
            row.date = cellText(line, kCellOpen).replace(u' ', u'/');
            continue;
        }
        ++counter;
        if (counter == 4) {
            const QString text = cellText(line, kMagOpen);
            // "T" is tested first and wins if both letters occur. With neither, the row is read on
            // but not stored.
            const QString kind = text.contains(u'T') ? QStringLiteral("mpct")
                : text.contains(u'N')                ? QStringLiteral("mpcn")
                                                     : QString();
            if (!kind.isEmpty()) {
                // The letter must be separated by a blank: "12.3 T" gives 12.3, while "12.3T" is
                // reported as an error.
                const QString word = text.section(u' ', 0, 0, QString::SectionSkipEmpty);
                const auto value = icqcolumns::readNumber(word);
                if (!value) {
                    scan.error = QStringLiteral("magnitude \"%1\" is not a number").arg(text);
                    return scan;
                }
                row.kind = kind;
                row.mag = *value;
                hasMagnitude = true;
            }
        } else if (counter == 5) {
            QString text = line.trimmed();
            text.remove(QStringLiteral("<td>"));
            text.remove(kCellClose);
            const qsizetype dash = text.indexOf(kDash);
            // This applies to rows without a usable magnitude too, so a missing separator there
            // also ends the scan.
            if (dash < 0) {
                scan.error
                    = QStringLiteral("observatory cell \"%1\" without \" &ndash; \"").arg(text);
                return scan;
            }
            row.code = text.left(dash);
            row.name = text.mid(dash + kDash.size());
            if (hasMagnitude)
                scan.rows.append(row);
        } else if (counter >= 6) {
            // The sixth line only closes the row and is not searched for a date cell, so the next
            // row can start on the line after it at the earliest.
            counter = 0;
        }
    }
    return scan;
}
