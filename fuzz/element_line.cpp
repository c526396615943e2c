// Lines of the comet element catalogue (the MPC one-line comet format of
// Elements.txt, CustomElements.dat and CometData.dat): the line reader, the
// comet's element store, the ephemeris object's reader and a computation
// with the elements read, and the add-comet form of a stored line.
#include "fuzzsupport.h"

#include "catalogue/comet.h"
#include "catalogue/customelements.h"
#include "catalogue/elementline.h"
#include "ephemeris/ephem.h"
#include "ephemeris/inputerror.h"
#include "records/obsfiles.h"

int fuzz_element_line(const uint8_t* data, size_t size)
{
    const QStringList lines = SplitLines(FuzzText(data, size));
    for (const QString& line : lines.mid(0, 8)) {
        ParseElementLine(line);
        NameField(line);
        PerihelionKey(line);
        FormFromLine(line);
        comet entry;
        if (const auto pair = entry.ReadMPCline(line))
            for (const QString& text : std::as_const(entry.elements))
                WithMagParams(text, pair->h0, pair->n);
        ephem object;
        try {
            object.readdb(line);
            object.compute(QStringLiteral("2024/03/05"), QStringLiteral("21:30"),
                { QStringLiteral("comet"), QStringLiteral("extend"), QStringLiteral("phasec"),
                    QStringLiteral("bestt") },
                14.5, 46.0);
        } catch (const InputError&) {
        }
    }
    return 0;
}
