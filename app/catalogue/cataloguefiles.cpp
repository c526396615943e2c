/*
 * Looks up catalogue lines by designation on the raw bytes of a whole file and decodes to text
 * just the lines that match. loadcometid and CometName both join the matches of two files and take
 * the last one, so a custom entry outranks the standard one.
 */
#include "catalogue/cataloguefiles.h"

#include "catalogue/designation.h"
#include "catalogue/elementline.h"
#include "common/dialogs.h"

#include <QFile>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Calls `take(line)` for each line of `data` (line end included) whose name
// field gives `destig`.
template <typename Take> void scanMatching(const QByteArray& data, QByteArrayView destig, Take take)
{
    const char* p = data.constData();
    const char* end = p + data.size();
    while (p < end) {
        // The designation test sees the line without its newline, while take receives it included;
        // a last line with no newline ends where the data ends. The views point into data, so take
        // must copy whatever it keeps.
        const char* nl = static_cast<const char*>(memchr(p, '\n', end - p));
        const char* next = nl ? nl + 1 : end;
        if (LineGivesDesignation(QByteArrayView(p, (nl ? nl : end) - p), destig))
            take(QByteArrayView(p, next - p));
        p = next;
    }
}

} // namespace

QStringList MatchingLines(const QString& path, const QString& destig, bool keepLineEnds)
{
    QStringList lines;
    const QByteArray data = readAll(path);
    const QByteArray key = destig.toUtf8();
    scanMatching(data, key, [&](QByteArrayView line) {
        const QString text = QString::fromUtf8(line);
        lines << (keepLineEnds ? text : WithoutLineEnd(text));
    });
    return lines;
}

QStringList FileLines(const QString& path)
{
    return SplitFileLines(readAll(path));
}

QStringList SplitFileLines(const QByteArray& data)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < data.size()) {
        // For "a\n\nb\n" the result is "a", "" and "b": the blank line is kept, and start then
        // equals the size, so no fourth line follows.
        qsizetype nl = data.indexOf('\n', start);
        if (nl < 0)
            nl = data.size();
        lines << WithoutLineEnd(QString::fromUtf8(data.sliced(start, nl - start)));
        start = nl + 1;
    }
    return lines;
}

QString loadcometid(const QString& destig)
{
    QStringList lines = MatchingLines(kElementsPath, destig, true);
    lines += MatchingLines(kCustomElementsPath, destig, true);
    if (lines.isEmpty()) {
        InfoDialog(
            1, QStringLiteral("Elements not found"), QStringLiteral("Elements of comet not found"));
        return {};
    }
    return lines.last();
}

QString CometName(const QString& destig)
{
    QStringList lines = MatchingLines(kElementsPath, destig);
    lines += MatchingLines(kCustomElementsPath, destig);
    return lines.isEmpty() ? QString() : NameField(lines.last());
}
