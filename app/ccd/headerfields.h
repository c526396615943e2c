// What the CCD window takes from an image header: exposure, date and time,
// filter and magnitude source, number of frames.
#pragma once

#include "imaging/fitscards.h"

#include <QString>
#include <optional>

struct CcdHeaderFields {
    std::optional<QString> exposure; // EXPTIME rounded to 1 decimal ("120.0")
    std::optional<QString> date; // "YYYY/MM/DD"
    std::optional<QString> time; // "HH:MM"
    QString band = QStringLiteral("C"); // FILTER trimmed, N read as C; C without FILTER
    std::optional<int> filter; // index into Filters() of the band's first letter
    std::optional<int> source; // index into MagSources()
    std::optional<QString> frames; // SUBFRMS trimmed
};

// The fields of `header`:
// - EXPTIME, a number, rounded to 1 decimal;
// - DATE-OBS split at "T": the date part with "-" as "/", the time part's
//   first two ":" fields (21:07:33.250 -> 21:07); a DATE-OBS without "T"
//   takes the time from TIME-OBS when present;
// - FILTER (an empty one counts as absent): the band is its text, trimmed,
//   with every "N" read as "C"; the first filter whose band letter is the
//   band's first character is chosen, "Unfiltered - C" with "APASS V mag",
//   any other with the source of index filter - 1;
// - a band of exactly "C" with a camera peak (nm, digits only) takes the
//   source of the nearest reference wavelength (retsrc);
// - SUBFRMS as text.
CcdHeaderFields ReadHeaderFields(const FitsHeader& header, const QString& cameraPeak);

// The answer to "Enter exposure time:": digits only, written with 1 decimal
// ("30" -> "30.0"); nothing for anything else.
std::optional<QString> ExposureAnswer(const QString& text);

// The centroid search radius for a binning factor: 18 / binning, whole.
inline int CentroidRadius(int binning)
{
    return binning > 0 ? 18 / binning : 18;
}
