// The folder the program works in. Started inside a working directory (a
// folder that holds ./config-files/, as from a terminal or scripts/run), the
// program stays there. Started anywhere else (from the desktop's menu, which
// chooses no folder), it works in the per-user folder $XDG_DATA_HOME/olvek
// (~/.local/share/olvek when XDG_DATA_HOME is not set), created at the first
// start and laid out as any working directory.
#pragma once

#include <QString>

// $XDG_DATA_HOME/olvek when XDG_DATA_HOME is an absolute path, otherwise
// $HOME/.local/share/olvek; an empty text when HOME is not an absolute path
// either.
QString PerUserFolder();

struct WorkFolder {
    QString path; // the folder the program works in (the current directory)
    bool perUser = false; // it is the per-user folder
    QString error; // why the per-user folder could not be entered; the
                   // program then stays where it was started
};

// Stays in the current directory when it holds ./config-files/; otherwise
// creates the per-user folder when missing and makes it the current
// directory.
WorkFolder EnterWorkFolder();
