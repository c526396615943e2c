// Test frames for the plate solver made from the stars of the installed
// astrometry.net index files: the stars round a place are read with
// query-starkd, projected through a known TAN world coordinate system and
// drawn as Gaussian stars on a noisy sky, or written as an x/y list.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Why real solving cannot run here (solve-field, query-starkd or the Tycho-2
// index files 08 to 10 missing), or an empty text when it can.
QString SolverUnavailable();

struct IndexStar {
    double ra = 0.0; // degrees
    double de = 0.0;
    double mag = 0.0; // Tycho-2 VT
};

// The stars of index-tycho2-08, -09 and -10 within `radius` degrees of
// (ra, de), each once (stars closer than 1" are one). Empty when they cannot
// be read.
QList<IndexStar> IndexStars(double ra, double de, double radius);

// A gnomonic (TAN) projection with a CD matrix, in the program's pixel
// convention: the pixel position handed to wcslib is the array position
// (column, row from 0).
struct TanFrame {
    double crval1 = 0.0, crval2 = 0.0; // degrees
    double crpix1 = 0.0, crpix2 = 0.0;
    double cd11 = 0.0, cd12 = 0.0, cd21 = 0.0, cd22 = 0.0; // degrees a pixel
    int cols = 0, rows = 0;

    // A frame of cols x rows pixels of `scale` arc seconds centred on
    // (ra, de), its up direction (row 0 side) at position angle `rotation`
    // degrees; `mirrored` flips east to the other side.
    static TanFrame Make(
        double ra, double de, double scale, double rotation, bool mirrored, int cols, int rows);
    // Array position of a sky position; nothing behind the tangent plane.
    std::optional<std::pair<double, double>> toPixel(double ra, double de) const;
    // Header cards of the projection (CTYPE, CRVAL, CRPIX, CD, EQUINOX).
    QStringList cards() const;
};

struct FrameStar {
    double x = 0.0, y = 0.0; // array position
    double flux = 0.0;
    IndexStar star;
};

// The index stars that fall at least `margin` pixels inside the frame, with
// fluxes 10^(-0.4 (mag - 21)), brightest first.
QList<FrameStar> StarsOnFrame(const TanFrame& frame, const QList<IndexStar>& stars, double margin);

// The frame's pixels, row after row: a sky of 1000 with Gaussian noise of
// sigma `noise` (seeded), and the stars (sigma 1.5 px).
std::vector<double> RenderFrame(
    const TanFrame& frame, const QList<FrameStar>& stars, double noise, unsigned seed);

// Writes the stars as an x/y list (FITS table of X, Y, FLUX; positions in
// FITS pixels, the array position + 1). False on failure.
bool WriteXyList(const QString& path, const QList<FrameStar>& stars);
