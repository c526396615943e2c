// The choice of an element set for a date over a fuzzed catalogue: the first
// line is the date text, lines holding "," are MagParams.dat entries and the
// others catalogue lines of one comet.
#include "fuzzsupport.h"

#include "catalogue/comet.h"
#include "ephemeris/inputerror.h"
#include "records/obsfiles.h"

int fuzz_find_elements(const uint8_t* data, size_t size)
{
    const QStringList lines = SplitLines(FuzzText(data, size));
    if (lines.isEmpty())
        return 0;
    comet entry;
    for (const QString& line : lines.mid(1, 64)) {
        if (line.contains(u','))
            entry.magparams.append(line);
        else
            entry.ReadMPCline(line);
    }
    try {
        entry.FindElements(lines.first());
    } catch (const InputError&) {
    }
    return 0;
}
