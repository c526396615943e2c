// Comparison stars projected on an image: the records handed to the CCD
// window, their colour groups, and the magnitude computed for each source of
// the magnitude-source table.
#pragma once

#include "common/servicefailure.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <optional>

struct CatalogStar {
    double x = 0.0; // image column position (WorldtoPix)
    double y = 0.0; // image row position
    double mag = 0.0; // magnitude in the chosen band
    std::optional<double> bv; // B-V colour; none when the catalogue has none
    // The B-V as the window shows it: the number, or "n/a".
    QString bvText() const;
};

struct StarSelection {
    enum class Failure {
        None,
        HeaderError, // the header has no usable world coordinates or field keys
        BadSource, // the magnitude-source index is not in the table
        Network, // the catalogue service could not be read (stars so far kept)
        Timeout, // the request timed out (the message has been shown)
        LocalFile, // a local zone file could not be read (stars so far kept)
    };
    QList<CatalogStar> stars;
    // The same stars by colour: B-V < 0.5, 0.5 <= B-V <= 0.8, > 0.8, none.
    QList<QPointF> blue, yellow, red, nocolour;
    Failure failure = Failure::None;
    QString error; // reason for the failure, for the console or a message
    ServiceFailure service; // Network or Timeout: the failed request, for the user
};

// Appends the star and its position to the colour group of its B-V.
void AddStar(StarSelection& selection, const CatalogStar& star);

// How the magnitude of a source is obtained: a catalogue column, or R or I
// computed from several columns (a label whose second word is "calc." and
// third word "R" or "I").
enum class MagKind { Column, ComputedR, ComputedI };
MagKind MagKindOf(const QString& label);

// R = r' - 0.153 (r' - i') - 0.117.
double ComputedR(double r, double i);
// I = V - 0.675 (g' - i') - 0.364 when g' - i' <= 2.1, else V - 1.11 (g' - i') + 0.52.
double ComputedI(double v, double g, double i);

// Magnitude of a star from the online magnitude columns (first, second,
// third) for a source of kind `kind`: the first column, or R from (r', i'),
// or I from (V, g', i'). A computed magnitude with a missing input is 50;
// a missing single column gives nothing (the star is dropped).
std::optional<double> OnlineMagnitude(
    MagKind kind, std::optional<double> m1, std::optional<double> m2, std::optional<double> m3);

// The label and kind of magnitude-source `index`; nothing when out of range.
struct MagSourceInfo {
    QString label;
    QString suffix;
    MagKind kind = MagKind::Column;
};
std::optional<MagSourceInfo> MagSourceAt(int index);
