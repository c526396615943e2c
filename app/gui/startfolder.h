// The first step of the program's start: entering the folder it works in.
#pragma once

#include <QString>

// Enters the folder the program works in (EnterWorkFolder). The per-user
// folder is given the icons of a working directory (./icons/ and exit.png,
// the built-in ones, where missing). What went wrong is reported in one
// "Errors were encountered" message and the start goes on. Returns the
// folder.
QString EnterStartFolder();
