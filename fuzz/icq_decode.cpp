// ICQ record lines as COBS and observers' own files give them: every line is
// decoded, and a decoded record goes through the routines that use its
// fields (designation, instant, duplicate signature, numbers of the text
// columns) and is written back as a record line.
#include "fuzzsupport.h"

#include "catalogue/designation.h"
#include "records/icqcode.h"
#include "records/obsfiles.h"

int fuzz_icq_decode(const uint8_t* data, size_t size)
{
    for (const QString& line : SplitLines(FuzzText(data, size))) {
        icqcode record;
        if (!record.decode_icq(line))
            continue;
        record.get_zoom();
        bool ok = true;
        record.get_coma(&ok);
        DestigFromICQ(record.comet);
        ObservationInstant(record.date);
        ObservationSignature(line);
        record.build_line();
    }
    return 0;
}
