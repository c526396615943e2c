// The Minor Planet Center's object page as the add-comet dialog reads it.
#include "fuzzsupport.h"

#include "catalogue/mpcobjectpage.h"

int fuzz_mpc_object_page(const uint8_t* data, size_t size)
{
    ParseMpcObjectPage(FuzzText(data, size)).missing();
    return 0;
}
