// The program's name and version as shown in the window title and the
// About box.
#pragma once

#include <QString>

inline QString Version()
{
    return QStringLiteral("OLVEK - v0.77 beta");
}
