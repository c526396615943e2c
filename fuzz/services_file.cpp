// ./config-files/services.dat as a user may have edited it.
#include "fuzzsupport.h"

#include "common/services.h"

int fuzz_services_file(const uint8_t* data, size_t size)
{
    EnterFuzzWorkDir();
    PutFile(kServicesPath, FuzzBytes(data, size));
    LoadServices();
    return 0;
}
