// Answers of the VizieR stand-in in the service's text layout: Tycho-2
// stars at chart positions of a request's box, APASS stars at pixel
// positions of a frame; and the isolated stars of the Liverpool Telescope
// frame that the CCD tests measure (header only: it needs olvek_imaging,
// which the CCD and visual tests and guideshots link).
#pragma once

#include "imaging/skycoords.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

// The Liverpool Telescope frame of tests/data.
inline const QString kLtFrame = QStringLiteral("ccd/LT_RATCam_20120312_39_R100.fits");

// A star at a pixel position of a frame with its catalogue V and B-V.
struct LtStar {
    double x, y, v, bv;
};

// Isolated stars of the LT frame and the catalogue V and B-V given them.
inline constexpr LtStar kLtStars[] = {
    { 526.81, 386.12, 13.1, 0.62 },
    { 280.14, 131.19, 13.6, 0.45 },
    { 925.86, 210.83, 14.0, 0.91 },
    { 234.83, 803.86, 13.3, 0.55 },
    { 569.00, 276.49, 14.4, 0.70 },
};

// An APASS answer: each star at the sky position of its pixel position in
// `frame`; a star with V 0 (no magnitude in the band asked) is left out.
inline QByteArray VizierApass(const FitsHeader& frame, const QList<LtStar>& stars)
{
    QByteArray out = "#\n#   VizieR Astronomical Server (stand-in)\n#\n"
                     "_r       _RAJ2000     _DEJ2000     B-V    Vmag\n"
                     "deg      deg          deg          mag    mag\n"
                     "-------- ------------ ------------ ------ ------\n";
    for (const LtStar& s : stars) {
        if (s.v == 0.0)
            continue;
        const auto w = PixToWorld(frame, s.x, s.y);
        out += QString::asprintf(
            "%8.6f %12.8f %+12.8f %6.3f %6.3f\n", 0.01, w->ra, w->de, s.bv, s.v)
                   .toUtf8();
    }
    return out + "#END#\n";
}

// The finder chart header of a request's box: its "-c" centre and "-c.bd"
// width.
inline FitsHeader RequestChart(const QString& query)
{
    const QUrlQuery q(query);
    const QStringList c = q.queryItemValue(QStringLiteral("-c")).split(u',');
    const double ra = c.value(0).toDouble(), de = c.value(1).toDouble();
    const double field = q.queryItemValue(QStringLiteral("-c.bd")).toDouble();
    return ChartHeader(ra, de, field);
}

// A Tycho-2 star at a chart position, named TYC <tyc1>-1-1.
struct TychoStar {
    double x, y, vt, bt;
    int tyc1;
};

// A Tycho-2 answer: each star at the sky position of its chart position.
inline QByteArray VizierTycho(const FitsHeader& chart, const QList<TychoStar>& stars)
{
    QByteArray out = "#\n#   VizieR Astronomical Server (stand-in)\n#\n"
                     "_r       _RAJ2000     _DEJ2000     VTmag  BTmag  TYC1 TYC2  T\n"
                     "         \"deg\"        \"deg\"        mag    mag             \n"
                     "-------- ------------ ------------ ------ ------ ---- ----- -\n";
    for (const TychoStar& s : stars) {
        const auto w = PixToWorld(chart, s.x, s.y);
        out += QString::asprintf("%8.6f %12.8f %+12.8f %6.3f %6.3f %4d %5d %1d\n", 0.001 * s.tyc1,
            w->ra, w->de, s.vt, s.bt, s.tyc1, 1, 1)
                   .toUtf8();
    }
    return out + "#END#\n";
}
