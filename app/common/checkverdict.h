// The outcome of an input or plausibility check of an observation: whether
// it found an error (critical) or only doubts (warning), how many findings,
// a one-line summary and the findings in detail. The calling window shows it
// in the message box; no check shows anything itself.
#pragma once

#include <QString>

struct CheckVerdict {
    bool critical = false;
    bool warning = false;
    int count = 0;
    QString summary;
    QString detail;
};
