// The two fonts of the program's dialogs and workspaces.
#pragma once

#include <QFont>

// Arial, 8 points: labels, fields, buttons and lists.
QFont DefaultFont();
// Arial at 0.9 times the default size (7 points): rows of position
// information in the observation workspaces.
QFont SmallFont();
