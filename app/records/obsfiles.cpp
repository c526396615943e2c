#include "records/obsfiles.h"

#include "common/dialogs.h"
#include "common/numtext.h"
#include "common/textfile.h"
#include "ephemeris/datetext.h"
#include "records/icqcode.h"
#include "records/icqcolumns.h"

#include <QDir>
#include <QSet>

#include <cmath>
#include <cstdio>

QString cfile(const QString& designation)
{
    QString name = designation;
    name.remove(u'/').remove(u'\\').remove(u' ');
    return QStringLiteral("%1/%2.dat").arg(QString::fromLatin1(kCometDataDir), name);
}

bool HasMagnitude(QStringView line)
{
    if (line.size() < 29)
        return false;
    return icqcolumns::readNumber(line.mid(28, std::min<qsizetype>(4, line.size() - 28)))
        .has_value();
}

QStringList SplitLines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

std::optional<QStringList> ObsFileUpdate(
    const QString& word, const QString& designation, const QStringList& lines)
{
    Q_UNUSED(lines);
    if (word != u"local")
        return std::nullopt;
    const auto text = readTextFile(cfile(designation));
    if (!text)
        return std::nullopt;
    QStringList out = SplitLines(*text);
    for (QString& line : out)
        line += u'\n';
    return out;
}

std::optional<QString> ObservationSignature(const QString& line)
{
    icqcode r;
    if (!r.decode_icq(line))
        return std::nullopt;
    bool comaOk = true;
    const double coma = r.get_coma(&comaOk);
    if (!comaOk)
        return std::nullopt;
    QString instant;
    try {
        instant = timecvt(r.date).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    } catch (const InputError&) {
        instant = r.date; // an unreadable date still tells lines apart
    }
    const double aperture = icqcolumns::readNumber(r.apertText).value_or(0.0);
    return r.comet + u' ' + r.obscode + u' ' + instant + u' ' + r.ttype + u' '
        + PlainNumber(aperture) + u' ' + r.method + u' ' + PlainNumber(r.get_zoom()) + u' '
        + PlainNumber(coma);
}

MergeResult MergeObservations(
    const QString& designation, const QStringList& newLines, bool showMessage)
{
    MergeResult result;
    const QString path = cfile(designation);
    QStringList lines;
    for (const QString& line : newLines) {
        lines += SplitLines(line);
    }
    for (const QString& line : lines)
        result.newLines += HasMagnitude(line);
    if (const auto stored = readTextFile(path))
        lines += SplitLines(*stored);

    QSet<QString> seen;
    seen.reserve(lines.size());
    QString text;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (!HasMagnitude(line)) {
            result.dropped += !line.trimmed().isEmpty();
            continue;
        }
        const auto signature = ObservationSignature(line);
        if (!signature) {
            result.error
                = QStringLiteral("Line %1: the coma text \"%2\" is not a number; the merge "
                                 "was abandoned.")
                      .arg(i + 1)
                      .arg(line.mid(49, 5));
            std::printf("%s\n", qUtf8Printable(result.error));
            return result;
        }
        if (seen.contains(*signature))
            continue;
        seen.insert(*signature);
        text += line;
        text += u'\n';
        ++result.kept;
    }

    QDir().mkpath(QString::fromLatin1(kCometDataDir));
    QString why;
    if (!writeTextAtomic(path, text, &why)) {
        result.error
            = QStringLiteral("The observation file %1 could not be written: %2").arg(path, why);
        InfoDialog(1, QStringLiteral("Errors were encountered"), result.error);
        return result;
    }
    result.written = true;
    if (showMessage)
        InfoDialog(2, QStringLiteral("Magnitude data loaded"),
            QStringLiteral("There was totaly %1 observations found, total number of observations "
                           "are %2 after duplicates removed.")
                .arg(result.newLines)
                .arg(result.kept));
    return result;
}

QList<QPair<QString, int>> exclude(QList<QPair<QString, int>> observers)
{
    const auto text = readTextFile(QString::fromLatin1(kExcludedPath));
    if (!text)
        return observers;
    QString compact;
    for (QChar c : *text)
        if (!c.isSpace())
            compact += c;
    QSet<QString> codes;
    for (const QString& code : compact.split(u',', Qt::SkipEmptyParts))
        codes.insert(code);
    for (auto& entry : observers) {
        QString code = entry.first;
        code.remove(u' ');
        if (codes.contains(code))
            entry.second = 0;
    }
    return observers;
}

QMap<QString, double> LoadPersonalCoef(QStringList* ignored)
{
    QMap<QString, double> coef;
    const auto text = readTextFile(QString::fromLatin1(kPersonalCoefPath));
    if (!text)
        return coef;
    const QStringList lines = SplitLines(*text);
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.trimmed().isEmpty())
            continue;
        const QStringList parts = line.split(u'=');
        const QString code = parts[0].trimmed();
        bool ok = false;
        const double value = parts.size() >= 2 ? parts[1].trimmed().toDouble(&ok) : 0.0;
        if (code.isEmpty() || !ok || !std::isfinite(value)) {
            std::printf("Personal-coef.txt line %d ignored: %s\n", i + 1, qUtf8Printable(line));
            if (ignored)
                ignored->append(line);
            continue;
        }
        coef.insert(code, value);
        if (code.size() < 5)
            coef.insert(code.leftJustified(5, u' '), value);
    }
    return coef;
}
