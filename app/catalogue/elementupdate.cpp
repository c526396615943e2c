#include "catalogue/elementupdate.h"

void CometUpdate() {}

bool DownloadCometData()
{
    return false;
}
