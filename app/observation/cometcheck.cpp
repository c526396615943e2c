/*
 * Treats an empty result from loadcometid as a missing comet and tells the user before returning
 * false.
 */
#include "observation/cometcheck.h"

#include "catalogue/cataloguefiles.h"
#include "common/dialogs.h"

bool CometHasElements(const QString& comet)
{
    if (!loadcometid(comet).isEmpty())
        return true;
    InfoDialog(1, QStringLiteral("Comet error"),
        QStringLiteral("Elements not found! Add this comet first."));
    return false;
}
