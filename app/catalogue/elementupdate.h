// Refreshing the comet element list from the Minor Planet Center and the
// one-time download of the comet data file from the program's data server.
#pragma once

#include <QString>

// Downloads ./config-files/Elements.txt when it is missing or older than
// 8 hours, or whenever the present list is the one shipped with the program
// (./config-files/Elements.shipped is there). The received list replaces the
// file only when it arrived whole and is larger than 50000 bytes; otherwise
// the old file and its time stay. A list that replaces the shipped one
// removes Elements.shipped.
void CometUpdate();

// The marker of a shipped list in use; it holds the list's epoch
// (yyyy-mm-dd) on its first line.
inline const char* kShippedElementsMarker = "./config-files/Elements.shipped";

// When ./config-files/Elements.txt is missing (no list was ever downloaded),
// copies `shippedList` (an element list shipped with the program,
// CometEls_epoch<yyyy-mm-dd>.txt) into its place and writes the marker with
// the list's epoch. Returns true when it did; false, changing nothing, when a
// list is there, `shippedList` is empty or cannot be read, or a file could
// not be written.
bool UseShippedElements(const QString& shippedList);

// The epoch (yyyy-mm-dd) of the shipped list in use, or an empty text when
// the present list was downloaded (no marker).
QString ShippedElementsEpoch();

// Downloads ./config-files/CometData.dat from the program's own data server.
// The file is replaced only by a complete, non-empty answer that is not a
// markup page; returns true when it was. A time-out is reported.
bool DownloadCometData();

// A failed element update is said in the status bar (Dialogs::notice, topic
// "elements"): "Comet elements not updated: " and why (FailureSentence).
