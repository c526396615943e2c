// A plate solution kept beside its frame, and applied to the frame's header.
//
// The solution is the solver's own WCS file (a FITS header without data),
// stored as "<frame>.wcs": the frame's path with its .fits, .fit or .fts
// ending replaced by ".wcs" (m42.fits -> m42.wcs, as solve-field names it).
// The frame itself is never written.
#pragma once

#include "imaging/fitscards.h"
#include "imaging/skycoords.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The cards of a FITS header held in bytes: 80-character cards from the
// first (which must be SIMPLE) up to the END card. Nothing when the bytes
// are no such header.
std::optional<FitsHeader> WcsFileCards(const QByteArray& bytes);

// The sidecar path of a frame.
QString SidecarPath(const QString& framePath);

// Whether a keyword belongs to a world-coordinate description (the axis
// types, reference values and pixels, increments, units, rotation, CD and PC
// matrices, projection parameters, poles, equinox and frame, the SIP
// polynomials; any alternate letter).
bool IsWcsKey(const QString& key);

// The frame's header with its world-coordinate cards replaced by those of
// the solution; every other card stays in its place.
//
// The solver counts pixels from 1 as FITS does, while the program hands its
// array positions (from 0) to wcslib as they are. CRPIX1 and CRPIX2 are
// therefore lowered by 1, so that a star lies on the array position the
// solution found it at (the SIP terms count from CRPIX and need no change).
FitsHeader ApplySolvedWcs(const FitsHeader& frame, const FitsHeader& solution);

// Writes the solver's file as the frame's sidecar (atomically). False, with
// the reason in `error`, when it cannot be written.
bool WriteSidecar(const QString& framePath, const QByteArray& wcsFile, QString* error = nullptr);

struct Sidecar {
    bool present = false; // a file is there
    std::optional<FitsHeader> solution; // its cards, when it is a usable WCS
    QString error; // why a present file is not used
};
// The sidecar of a frame: absent, usable (a header with a celestial WCS),
// or present but unusable.
Sidecar ReadSidecar(const QString& framePath);

// What the user is shown of a solution: the world position of the frame's
// centre, the field, the pixel scale and the orientation.
struct SolvedField {
    SkyPoint centre;
    double widthDeg = 0.0; // across the columns
    double heightDeg = 0.0; // across the rows
    double scaleArcsec = 0.0; // pixel scale
    // Position angle (north through east) of the image's up direction as the
    // window shows it (row 0 at the top), 0 <= rotation < 360.
    double rotationDeg = 0.0;
    bool eastRight = false; // east lies to the right of north (mirrored view)
    int sipOrder = 0; // 0: plain TAN
};
std::optional<SolvedField> DescribeSolution(const FitsHeader& header, int cols, int rows);
// "Centre RA 10h00m00.0s Dec +30°00'00"\nField 60.0' x 45.0'\nPixel scale
// 3.000"/px\nRotation: up is PA 15.0°, east left\nTAN-SIP order 2"
QString SolvedFieldText(const SolvedField& field);
