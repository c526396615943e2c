// Text of a local catalogue zone file: the box filter's scan and the chart
// lines of the records found. The first three bytes place the box (RA, Dec,
// width), so boxes that run over 0/360 degrees and the poles are reached.
#include "fuzzsupport.h"

#include "stars/stardata.h"
#include "stars/zonecatalog.h"

#include <string_view>
#include <vector>

int fuzz_zone_file(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const double ra = data[0] * (360.0 / 256.0);
    const double de = data[1] * (180.0 / 256.0) - 90.0;
    const double field = data[2] / 16.0;
    const RaDeBox box(ra, de, field);
    ZoneRange(de, field);
    const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
    std::vector<QByteArray> first, wrapped;
    ScanZoneText(text, box, first, wrapped);
    for (const QByteArray& record : first)
        for (std::string_view field :
            SplitFields(std::string_view(record.constData(), size_t(record.size()))))
            FieldNumber(field);
    LocalApassChartLines(first);
    LocalTycChartLines(first);
    LocalApassChartLines(wrapped);
    LocalTycChartLines(wrapped);
    return 0;
}
