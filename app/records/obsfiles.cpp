#include "records/obsfiles.h"

#include "common/dialogs.h"
#include "common/textfile.h"
#include "ephemeris/datetext.h"
#include "records/icqcolumns.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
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

namespace {

// Two digits of `text` at `at` as a number, or -1.
int twoDigits(const QString& text, int at)
{
    const QChar a = text[at], b = text[at + 1];
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
        return -1;
    return (a.unicode() - u'0') * 10 + (b.unicode() - u'0');
}

void appendPadded(QString& out, int value, int width)
{
    QString digits = QString::number(value);
    for (qsizetype i = digits.size(); i < width; ++i)
        out += u'0';
    out += digits;
}

// The observation instant of a decoded date as "YYYY-MM-DD HH:MM:SS", the
// date-time that timecvt gives. Decoded records almost always carry the
// form YYYY/MM/DD.dd, read here directly (the fraction to the nearest
// second, then hours and minutes, as timecvt does); every other text goes
// through timecvt itself.
QString instantText(const QString& date)
{
    if (date.size() == 13 && date[4] == u'/' && date[7] == u'/' && date[10] == u'.') {
        const int century = twoDigits(date, 0), years = twoDigits(date, 2);
        const int month = twoDigits(date, 5), day = twoDigits(date, 8);
        const int hundredths = twoDigits(date, 11);
        const int year = century * 100 + years;
        if (century >= 0 && years >= 0 && month >= 0 && day >= 0 && hundredths >= 0
            && QDate::isValid(year, month, day)) {
            const int seconds = hundredths * 864; // exact: 0.01 day is 864 s
            QString out;
            out.reserve(19);
            appendPadded(out, year, 4);
            out += u'-';
            appendPadded(out, month, 2);
            out += u'-';
            appendPadded(out, day, 2);
            out += u' ';
            appendPadded(out, seconds / 3600, 2);
            out += u':';
            appendPadded(out, seconds % 3600 / 60, 2);
            out += QStringLiteral(":00");
            return out;
        }
    }
    try {
        return timecvt(date).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    } catch (const InputError&) {
        return date; // an unreadable date still tells lines apart
    }
}

// Numbers in one fixed text form: ten-thousandths as a whole number.
QString fixedNumber(double value)
{
    return QString::number(std::llround(value * 10000.0));
}

// Adds the lines of `text` to `lines`, line breaks removed.
void appendLines(QStringList& lines, const QString& text)
{
    const qsizetype first = text.indexOf(u'\n');
    if (first >= 0 && first != text.size() - 1) {
        lines += SplitLines(text);
        return;
    }
    if (text.isEmpty())
        return;
    QString line = text;
    if (line.endsWith(u'\n'))
        line.chop(1);
    if (line.endsWith(u'\r'))
        line.chop(1);
    lines.append(line);
}

} // namespace

QString ObservationInstant(const QString& date)
{
    return instantText(date);
}

std::optional<QString> ObservationSignature(const QString& text)
{
    // The decoded columns, read in place (as decode_icq reads them).
    QStringView line(text);
    while (!line.isEmpty() && (line.back() == u'\n' || line.back() == u'\r'))
        line.chop(1);
    if (!HasMagnitude(line))
        return std::nullopt;
    auto columns = [&](int from, int to) {
        const qsizetype start = from - 1;
        if (start >= line.size())
            return QStringView();
        return line.mid(start, std::min<qsizetype>(to - from + 1, line.size() - start));
    };
    const auto coma = icqcolumns::comaValue(columns(50, 54));
    if (!coma)
        return std::nullopt;
    const double aperture = icqcolumns::readNumber(columns(37, 40)).value_or(0.0);
    QString signature;
    signature.reserve(80);
    signature += columns(1, 11);
    signature += u' ';
    signature += columns(76, 80);
    signature += u' ';
    signature += instantText(columns(12, 24).toString().replace(u' ', u'/'));
    signature += u' ';
    signature += columns(41, 41);
    signature += u' ';
    signature += fixedNumber(aperture);
    signature += u' ';
    signature += columns(27, 27);
    signature += u' ';
    signature += fixedNumber(icqcolumns::zoomValue(columns(44, 47)));
    signature += u' ';
    signature += fixedNumber(*coma);
    return signature;
}

QString BackupPath(const QString& path)
{
    return path + QStringLiteral(".bak");
}

MergeResult MergeObservations(
    const QString& designation, const QStringList& newLines, bool showMessage)
{
    MergeResult result;
    const QString path = cfile(designation);
    QStringList lines;
    lines.reserve(newLines.size());
    for (const QString& line : newLines)
        appendLines(lines, line);
    for (const QString& line : lines)
        result.newLines += HasMagnitude(line);
    const qsizetype firstStored = lines.size();
    std::optional<QString> stored;
    if (QFileInfo::exists(path)) {
        // A stored file that cannot be read must not be replaced by the new
        // lines alone.
        stored = readTextFile(path);
        if (!stored) {
            result.error = QStringLiteral(
                "The observation file %1 could not be read; it was left as it was.")
                               .arg(path);
            InfoDialog(1, QStringLiteral("Errors were encountered"), result.error);
            return result;
        }
        lines += SplitLines(*stored);
    }
    const QString loaded = QStringLiteral(
        "There was totaly %1 observations found, total number of observations are %2 after "
        "duplicates removed.");

    // Nothing new (a request that failed, a selection left empty): the file
    // stays as it is, byte for byte.
    if (result.newLines == 0) {
        for (qsizetype i = firstStored; i < lines.size(); ++i)
            result.kept += HasMagnitude(lines[i]);
        if (showMessage)
            InfoDialog(2, QStringLiteral("Magnitude data loaded"),
                loaded.arg(result.newLines).arg(result.kept));
        return result;
    }

    // The text kept for each signature, to tell a stored line replaced by
    // another text from one given again unchanged.
    QHash<QString, qsizetype> keptAt;
    keptAt.reserve(lines.size());
    QStringList out;
    out.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const bool isStored = i >= firstStored;
        if (!HasMagnitude(line)) {
            // A stored line without a magnitude (a coma or tail estimate
            // alone) has no signature and is kept as it is; a downloaded one
            // is not an observation.
            if (isStored && !line.trimmed().isEmpty())
                out << line;
            else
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
        const auto found = keptAt.constFind(*signature);
        if (found != keptAt.cend()) {
            if (isStored && out[*found] != line)
                ++result.replaced;
            continue;
        }
        keptAt.insert(*signature, out.size());
        out << line;
        ++result.kept;
    }

    qsizetype size = 0;
    for (const QString& line : out)
        size += line.size() + 1;
    QString text;
    text.reserve(size);
    for (const QString& line : out) {
        text += line;
        text += u'\n';
    }

    QDir().mkpath(QString::fromLatin1(kCometDataDir));
    QString why;
    // Stored lines that the new ones replace: the file as it was becomes the
    // backup beside it (one generation) before it is rewritten.
    if (result.replaced > 0) {
        result.backup = BackupPath(path);
        if (!writeTextAtomic(result.backup, *stored, &why)) {
            result.error = QStringLiteral("The backup %1 could not be written, so %2 was left as "
                                          "it was: %3")
                               .arg(result.backup, path, why);
            result.backup.clear();
            InfoDialog(1, QStringLiteral("Errors were encountered"), result.error);
            return result;
        }
    }
    if (!writeTextAtomic(path, text, &why)) {
        result.error
            = QStringLiteral("The observation file %1 could not be written: %2").arg(path, why);
        InfoDialog(1, QStringLiteral("Errors were encountered"), result.error);
        return result;
    }
    result.written = true;
    if (showMessage) {
        QString message = loaded.arg(result.newLines).arg(result.kept);
        if (result.replaced > 0)
            message += QStringLiteral(" %1 stored lines were replaced; the previous file is "
                                      "kept as %2.")
                           .arg(result.replaced)
                           .arg(result.backup);
        InfoDialog(2, QStringLiteral("Magnitude data loaded"), message);
    }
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
