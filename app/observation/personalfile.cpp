#include "observation/personalfile.h"

#include <QFile>
#include <algorithm>

QString PersonalFilePath(const QString& obscode)
{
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
    if (result.path.isEmpty()) {
        result.error = QStringLiteral("The observer code \"%1\" cannot name the personal "
                                      "observation file: it must be letters and digits only.")
                           .arg(obscode);
        return result;
    }
    const QString failed = QStringLiteral("The record could not be appended to %1: %2");
    QFile file(result.path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append)) {
        result.error = failed.arg(result.path, file.errorString());
        return result;
    }
    QByteArray data = record.toUtf8();
    if (file.size() > 0) {
        char last = 0;
        if (!file.seek(file.size() - 1) || file.read(&last, 1) != 1) {
            result.error = failed.arg(result.path, file.errorString());
            return result;
        }
        if (last != '\n')
            data.prepend('\n');
    }
    const bool written = file.write(data) == data.size() && file.flush();
    const QString writeError = file.errorString();
    file.close();
    if (!written || file.error() != QFileDevice::NoError)
        result.error = failed.arg(result.path, written ? file.errorString() : writeError);
    return result;
}
