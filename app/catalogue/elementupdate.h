// Refreshing the comet element list from the Minor Planet Center and the
// one-time download of the comet data file from the program's data server.
#pragma once

// Downloads ./config-files/Elements.txt when it is missing or older than
// 8 hours; a failed or short download keeps the old file.
void CometUpdate();

// Downloads ./config-files/CometData.dat from the program's own data server.
// The file is replaced only by a complete answer; returns true when it was.
bool DownloadCometData();
