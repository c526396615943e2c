// The fixed vocabulary of the program: ICQ codes of telescope types, cameras
// and sensor chips, magnitude sources, filters, image corrections, visual
// methods, extinction seasons, solar magnitudes, plot colours and markers.
// Each table is a function returning a constant list or map.
#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// Map description -> one-letter ICQ telescope-type code, 22 entries. Two
// descriptions end in a blank ("Coronagraph ", "Klevtsov-Cassegrain ").
const QMap<QString, QString>& Telescopes();

// Map description -> three-character ICQ camera code, 38 entries: the three
// "Finger Lakes Instrumentation" rows collapse into one entry with "FL9".
const QMap<QString, QString>& Cameras();

// Map description -> three-character ICQ chip code, 32 entries.
const QMap<QString, QString>& CCDChips();

// The first description of `table` whose code is `code`; nothing when the
// table has none.
std::optional<QString> DescriptionForCode(const QMap<QString, QString>& table, const QString& code);

// 7 pairs (label, VizieR query suffix), in the order offered to the user.
const QList<QPair<QString, QString>>& MagSources();

// 8 pairs (label, index); the filter name is the label's part after the dash.
const QList<QPair<QString, int>>& Filters();
// The filter name of a filter label: "Unfiltered - C" -> "C".
QString FilterName(const QString& label);

// 6 pairs (label, index) of the image corrections.
const QList<QPair<QString, int>>& Corrections();

// "Morris", "Sidgwick", "Bobrovnikoff".
const QStringList& Methods();

// "No Extinction", "Winter", "Spring/Autumn", "Summer".
const QStringList& Extinct();

// Solar magnitude and ICQ band letter of a filter.
struct SunMag {
    double magnitude = 0.0;
    QString band;
};
// For the filter names of Filters(); nothing for any other name. The g', r'
// and i' magnitudes are the Sun's M(g) = 5.12 with g - r = 0.44 and
// r - i = 0.11 at 1 AU (distance modulus -31.57).
std::optional<SunMag> GetSunMag(const QString& filter);

// Index into MagSources() for a camera's peak sensitivity in nanometres (text
// of digits): the nearest of 445, 464, 551, 658, 806 nm (the shorter on a
// tie). Nothing when the text is not a number.
std::optional<int> retsrc(const QString& peak);

// 51 colour names of the plotting facility (web colour names).
const QStringList& Colorlist();

// 15 pairs (marker code, marker name): ("o", "circle"), ...
const QList<QPair<QString, QString>>& Markers();
