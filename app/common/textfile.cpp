#include "common/textfile.h"

#include <QFile>
#include <QSaveFile>

bool writeFileAtomic(const QString& path, const QByteArray& data, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // QSaveFile::commit() does not notice a failed write on every Qt version
    // (a full disk can leave a short file in place of the old one), so check
    // the written size ourselves before the rename.
    if (file.write(data) != data.size() || !file.flush() || file.size() != data.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool writeTextAtomic(const QString& path, const QString& text, QString* error)
{
    return writeFileAtomic(path, text.toUtf8(), error);
}

std::optional<QString> readTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

bool appendText(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray data = text.toUtf8();
    return file.write(data) == data.size();
}
