// Refreshing the comet element list from the Minor Planet Center and the
// one-time download of the comet data file from the program's data server.
#pragma once

// Downloads ./config-files/Elements.txt when it is missing or older than
// 8 hours. The received list replaces the file only when it arrived whole
// and is larger than 50000 bytes; otherwise the old file and its time stay.
void CometUpdate();

// Downloads ./config-files/CometData.dat from the program's own data server.
// The file is replaced only by a complete, non-empty answer that is not a
// markup page; returns true when it was. A time-out is reported.
bool DownloadCometData();
