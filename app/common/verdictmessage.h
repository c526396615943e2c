// Showing a check's verdict in the message box: the count of findings with
// the summary, the findings in detail.
#pragma once

#include "common/checkverdict.h"

// A critical box "Errors were encountered", "<count> errors occured: ".
void ShowVerdictErrors(const CheckVerdict& verdict);

// A warning box "There are warnings", "<count> warnings occured: ".
void ShowVerdictWarnings(const CheckVerdict& verdict);
