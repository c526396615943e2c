/*
 * Hands an address to the installed opener, or to the desktop while none is set.
 */
#include "common/gui/externalurl.h"

#include <QDesktopServices>

namespace {
UrlOpener* installed = nullptr;
} // namespace

bool OpenExternalUrl(const QUrl& url)
{
    return installed ? installed->open(url) : QDesktopServices::openUrl(url);
}

void setUrlOpener(UrlOpener* opener)
{
    installed = opener;
}
