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

// Zones to read for a box of `field` degrees (its absolute value) centred
// at declination `de`: floor((de - f/2)/5) to floor((de + f/2)/5), the
// limits first held to -90 and 89.9999999999, only zones -18..17.
QList<int> ZoneRange(double de, double field);

// The box filter of the local readers. A record with RA - f/2 <= ra <= RA +
// f/2 and Dec - f/2 <= de <= Dec + f/2 is in the first group; when the box
// runs over 0 or 360 degrees of RA, records in the wrapped part (RA - f/2 +
// 360 .. 360, or 0 .. RA + f/2 - 360) form the second group.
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
