// Addresses the program hands to the desktop (the user guide, shown in the
// system's browser) pass through one seam: the desktop's handler by default,
// a recording one in tests, which then see what would be opened without a
// browser starting.
#pragma once

#include <QUrl>

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Shows `url` outside the program; false when that could not be done.
    virtual bool open(const QUrl& url) = 0;
};

// Opens `url` with the installed opener (QDesktopServices when none is
// installed). Returns false when it could not be opened.
bool OpenExternalUrl(const QUrl& url);
// Installs `opener` (not owned; nullptr restores the desktop's handler).
void setUrlOpener(UrlOpener* opener);
