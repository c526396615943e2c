/*
 * Turns an observer code into a file name and appends one record to that file, reporting failure
 * as text in the result instead of throwing.
 */
#include "observation/personalfile.h"

#include "common/textfile.h"

#include <algorithm>

QString PersonalFilePath(const QString& obscode)
{
    // Refusing dots and slashes keeps the path inside the working directory.
    const bool plain
        = !obscode.isEmpty() && std::all_of(obscode.cbegin(), obscode.cend(), [](QChar c) {
              return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
                  || (c >= u'0' && c <= u'9');
          });
    return plain ? QStringLiteral("./") + obscode + QStringLiteral(".txt") : QString();
}

AppendResult AppendPersonal(const QString& obscode, const QString& record)
{
    AppendResult result;
    result.path = PersonalFilePath(obscode);
    // An empty path means the code was refused, so nothing is written and result.path stays empty.
    if (result.path.isEmpty()) {
        result.error = QStringLiteral("The observer code \"%1\" cannot name the personal "
                                      "observation file: it must be letters and digits only.")
                           .arg(obscode);
        return result;
    }
    QString why;
    if (!appendLine(result.path, record, &why))
        result.error
            = QStringLiteral("The record could not be appended to %1: %2").arg(result.path, why);
    return result;
}
