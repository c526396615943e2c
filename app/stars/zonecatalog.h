// Local catalogue copies: 36 zone files of 5 degrees of declination each
// ("zm90.txt" ... "zm5.txt", "zp0.txt" ... "zp85.txt"), one star a line,
// fields separated by white space (field 1 RA and field 2 Dec in degrees).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <vector>

// Local catalogue folders, looked for in the working directory.
inline const char* kApass16Dir = "./16-olvekdr10/";
inline const char* kApass14Dir = "./14-olvekdr10/";
inline const char* kTycho2Dir = "./olvektyc2/";

// File name of zone k (-18..17): "zm"/"zp" + |5k| + ".txt".
QString ZoneFileName(int k);

// Whether `dir` exists and holds all 36 zone files. At the first missing
// one, "Missing file: " + its path goes to the standard output.
bool catCheck(const QString& dir);

// Zones to read for the box of RaDeBox (its Dec range) centred at
// declination `de`: floor(Dec low / 5) to floor(Dec high / 5), the limits
// first held to -90 and 89.9999999999, only zones -18..17.
QList<int> ZoneRange(double de, double field);

// The box filter of the local readers, for a field f = |field| degrees wide
// centred on (ra, de) degrees. Dec runs from de - f/2 to de + f/2; RA from
// ra - w to ra + w with w = f / (2 cos Dec'), Dec' the box edge nearer the
// pole, so the box is as wide on the sky as the field at every declination.
// When w reaches 180 degrees or the box takes in a pole, every RA is kept
// (0 .. 360, no wrapped part) and Dec runs de - f/sqrt(2) .. de + f/sqrt(2),
// as far as the corners of a square image reach round the pole.
// A record with RA and Dec in the main ranges is in the first group; when
// the box runs over 0 or 360 degrees of RA, records in the wrapped part
// (ra - w + 360 .. 360, or 0 .. ra + w - 360) form the second group.
struct RaDeBox {
    double raLo, raHi, deLo, deHi; // main RA and Dec ranges
    double wrapLo, wrapHi; // wrapped RA range; empty (lo > hi) when none
    RaDeBox(double ra, double de, double field);
    // 1 first group, 2 second group, 0 outside.
    int group(double ra, double de) const
    {
        if (de < deLo || de > deHi)
            return 0;
        if (ra >= raLo && ra <= raHi)
            return 1;
        if (ra >= wrapLo && ra <= wrapHi)
            return 2;
        return 0;
    }
};

// Group of the record (1, 2) or 0: the box filter by RA and Dec.
int FilterRADE(const RaDeBox& box, double ra, double de);

// Scans zone-file text for records in the box and appends their lines
// (without the line end) to `first` and `wrapped` by group. Only the first
// three fields are looked at before a line is rejected; lines whose RA or
// Dec is not a number are skipped.
void ScanZoneText(std::string_view text, const RaDeBox& box, std::vector<QByteArray>& first,
    std::vector<QByteArray>& wrapped);

// The records of the region from the zone files of `dir`, first group
// first, then the wrapped group (each in zone order). Returns false with the
// path in `error` when a zone file cannot be read; the records found so far
// are kept.
bool ReadZoneRecords(const QString& dir, double ra, double de, double field,
    std::vector<QByteArray>& records, QString* error = nullptr);

// White-space separated fields of a record line.
std::vector<std::string_view> SplitFields(std::string_view line);
// A whole field as a number; nothing when it is not one.
std::optional<double> FieldNumber(std::string_view field);
