#include "common/textfile.h"

#include <QFile>
#include <QFileInfo>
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

namespace {

// The old content of `path` (nothing when it is missing), a line break when
// `ownLine` and the old content does not end with one, then `text`, written
// as one atomic replacement.
bool appendTo(const QString& path, const QString& text, bool ownLine, QString* error)
{
    // The old content and the text go to a new file that replaces the old
    // one, so an append cut short (a crash, a full disk) leaves the old
    // content or the old content and the whole text, never a part of it.
    QByteArray data;
    QFile old(path);
    if (old.exists()) {
        // A folder or a device (a link to /dev/full reads without end) is
        // no file to add to.
        if (!QFileInfo(path).isFile()) {
            if (error)
                *error = QStringLiteral("%1 is not a regular file").arg(path);
            return false;
        }
        if (old.open(QIODevice::ReadOnly))
            data = old.readAll();
        if (!old.isOpen() || old.error() != QFileDevice::NoError) {
            if (error)
                *error = old.errorString();
            return false;
        }
        old.close();
    }
    if (ownLine && !data.isEmpty() && !data.endsWith('\n'))
        data += '\n';
    data += text.toUtf8();
    return writeFileAtomic(path, data, error);
}

} // namespace

bool appendText(const QString& path, const QString& text, QString* error)
{
    return appendTo(path, text, false, error);
}

bool appendLine(const QString& path, const QString& text, QString* error)
{
    return appendTo(path, text, true, error);
}
