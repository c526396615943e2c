// A VizieR plain-text answer: the data lines cut at their fixed columns,
// then the online comparison-star reader over a chart projection. The first
// byte picks the magnitude source.
#include "fuzzsupport.h"

#include "imaging/skycoords.h"
#include "stars/stardata.h"
#include "stars/vizier.h"

int fuzz_vizier_lines(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QStringList lines = ResponseLines(FuzzBytes(data + 1, size - 1));
    for (const QString& line : lines)
        if (IsVizierDataLine(line))
            ParseVizierLine(line);

    const auto source = MagSourceAt(data[0] % 16);
    if (!source)
        return 0;
    const double ra = 150.0, de = 30.0, field = 0.5;
    const auto projection = SkyProjection::FromHeader(ChartHeader(ra, de, field));
    if (!projection)
        return 0;
    const StarFieldGeometry geometry { 2048.0, 1536.0, ra, de, field };
    StarSelection stars;
    VizierStars(lines, *source, *projection, geometry, 15.0, stars);
    return 0;
}
