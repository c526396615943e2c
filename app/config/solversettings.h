// Settings of the plate solver, kept in ./config-files/solver.dat apart from
// settings.dat (whose lines and defaults list keep their fixed layout).
//
// File format: one "key=value" a line; lines starting with "#", unknown keys
// and malformed lines are ignored. Keys:
//   timelimit  seconds all attempts of one solve may take, 5 to 3600 (60)
// A missing file or key, or a value out of range, takes the default.
#pragma once

#include <QString>

inline const char* kSolverSettingsPath = "./config-files/solver.dat";

struct SolverSettings {
    int timeLimitSeconds = 60;
};

SolverSettings LoadSolverSettings();
// The content of a new file (the defaults, with a comment).
QString DefaultSolverSettingsText();
// Writes the default file when it is missing. False when it could not be
// written.
bool EnsureSolverSettingsFile();
