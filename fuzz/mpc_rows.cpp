// The observation table of the Minor Planet Center's object page, scanned
// row by row, each row written as a record line.
#include "fuzzsupport.h"

#include "records/icqcode.h"
#include "records/mpcpage.h"

int fuzz_mpc_rows(const uint8_t* data, size_t size)
{
    const MpcScan scan = ScanMpcPage(FuzzText(data, size));
    for (const MpcRow& row : scan.rows) {
        icqcode record;
        record.otype = row.kind;
        record.comet = QStringLiteral("C/2012 S1");
        record.date = row.date;
        record.mag = row.mag;
        record.obscode = row.code;
        record.obsnote = row.name;
        record.build_line();
    }
    return 0;
}
