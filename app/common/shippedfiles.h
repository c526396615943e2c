// Files that come with the program: the comet element list shipped with it
// and the user guide. An installed program finds them below share/olvek next
// to its own folder (<prefix>/bin/olvek and <prefix>/share/olvek/); a program
// run from its build tree finds them in the source tree.
#pragma once

#include <QString>

// The path of a shipped file or folder: `installed` below the installed
// share/olvek folder when it exists there, otherwise `source` below the
// source tree when it exists there; an empty text when neither exists.
// Both names are relative ("guide/index.html", "docs/guide/index.html").
QString ShippedPath(const QString& installed, const QString& source);
// The same for a program in `programDir`.
QString ShippedPathFrom(const QString& programDir, const QString& installed, const QString& source);

// The comet element list shipped with the program (an MPC one-line comet
// list named CometEls_epoch<yyyy-mm-dd>.txt; the newest epoch when there are
// several), or an empty text when none is found.
QString ShippedElementsFile();

// The front page of the user guide, or an empty text when it is not found.
QString UserGuideIndex();
