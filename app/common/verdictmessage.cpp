/*
 * Shows a check's verdict through InfoDialog; errors and warnings differ only in the type number,
 * title and wording passed to ShowVerdict.
 */
#include "common/verdictmessage.h"

#include "common/dialogs.h"

namespace {

// `what` must begin with a space, since the count is joined directly to it.
void ShowVerdict(int type, const QString& title, const QString& what, const CheckVerdict& verdict)
{
    InfoDialog(type, title, QString::number(verdict.count) + what, verdict.summary, verdict.detail);
}

} // namespace

void ShowVerdictErrors(const CheckVerdict& verdict)
{
    ShowVerdict(
        1, QStringLiteral("Errors were encountered"), QStringLiteral(" errors occured: "), verdict);
}

void ShowVerdictWarnings(const CheckVerdict& verdict)
{
    ShowVerdict(
        2, QStringLiteral("There are warnings"), QStringLiteral(" warnings occured: "), verdict);
}
