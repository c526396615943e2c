// FITS header cards without the data: one card a line (cut or padded to 80
// characters), the value look-ups, the header text wcslib reads, and the
// world-coordinate set-up with conversions both ways.
#include "fuzzsupport.h"

#include "imaging/fitscards.h"
#include "imaging/skycoords.h"
#include "records/obsfiles.h"
#include "stars/stardata.h"

int fuzz_fits_header(const uint8_t* data, size_t size)
{
    const FitsHeader header(SplitLines(FuzzText(data, size)).mid(0, 200));
    for (const char* key : { "CRVAL1", "CRPIX2", "CDELT1", "EXPTIME", "DATE-OBS", "OBJECT" }) {
        header.value(QString::fromLatin1(key));
        header.number(QString::fromLatin1(key));
    }
    header.text();
    header.displayText();
    const auto projection = SkyProjection::FromHeader(header);
    if (!projection)
        return 0;
    if (const auto sky = projection->toWorld(100.0, 200.0))
        projection->toPixel(sky->ra, sky->de);
    StarFieldOf(header, *projection, 0.0);
    CalcTailpa(header, 10.0, 10.0, 50.0, 70.0);
    return 0;
}
