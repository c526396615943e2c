// Catalogue lines for the tests, in the MPC one-line layout.
#pragma once

#include "catalogue/elementline.h"

#include <QString>

// An MPC-layout element line (without line end): perihelion "YYYY MM DD.dddd"
// in columns 14-28, fixed orbit numbers, epoch 20260103, the given H0 and n
// in columns 91-94 and 96-99, and `name` from column 102 padded to 56.
inline QString mpcLine(const QString& perihelion, const QString& name, double h0 = 11.5,
    double n = 6.0, const QString& epoch = QStringLiteral("20260103"))
{
    QString line = QStringLiteral("0073P         ") + perihelion.leftJustified(15)
        + QStringLiteral("  0.899411  0.705366  213.4887   53.6230    6.3347  ")
        + epoch.leftJustified(8) + QStringLiteral("  ") + CatalogueFormat("%4.1f %4.1f  ", h0, n)
        + name.leftJustified(56) + QStringLiteral(" MPEC 2025-W75");
    return line;
}
