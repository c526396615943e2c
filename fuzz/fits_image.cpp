// A whole FITS file from memory: the primary HDU read through CFITSIO's
// memory files, then the world coordinates and the field of its header.
#include "fuzzsupport.h"

#include "imaging/fitsread.h"
#include "imaging/skycoords.h"
#include "stars/stardata.h"

int fuzz_fits_image(const uint8_t* data, size_t size)
{
    const FitsImageFile file = ReadFitsImageData(FuzzBytes(data, size));
    if (file.header.isEmpty())
        return 0;
    const auto projection = SkyProjection::FromHeader(file.header);
    if (!projection)
        return 0;
    projection->toWorld(1.0, 1.0);
    projection->toPixel(10.0, 20.0);
    StarFieldOf(file.header, *projection, 0.0);
    return 0;
}
