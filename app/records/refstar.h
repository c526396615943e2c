// The reference-star record that the visual window, the CCD window, the
// comparison-star dialog and the reductions pass around: one picked or
// measured comparison star, or the comet of a CCD measurement.
#pragma once

#include <QList>
#include <QString>

struct RefStar {
    QString flag = QStringLiteral("o"); // "o" used, "x" excluded, "c" the comet (CCD)
    double value = 0.0; // visual: Argelander degree (positive = star fainter
                        // than the comet); CCD: instrumental magnitude
    double mag = 0.0; // catalogue magnitude (0 for the comet)
    QString bv {}; // B-V: a number as text, or the catalogue's text ("n/a")
    QString alt {}; // altitude in degrees as text (visual picks: 2 decimals)
    QString designation {}; // catalogue designation (visual), "ra,de" (CCD star), empty
    QString source {}; // magnitude source ("APASS V mag"), empty for visual picks
    QString identity {}; // CCD star: image x and y of the catalogue star, "x,y"; else empty

    bool operator==(const RefStar&) const = default;
};

using RefStars = QList<RefStar>;
