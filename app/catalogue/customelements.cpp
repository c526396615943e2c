/*
 * Turns the texts of a form into one element line of fixed columns and back, and looks up,
 * replaces and removes such lines in the custom elements file. Building converts every field first
 * and appends columns afterwards; the first field that fails throws a Failure, which ends the
 * build and becomes the caller's error text. A finished line goes to SaveCustomLine as it is. The
 * name field is the key of the file functions, and the two that change the file collect the raw
 * lines to keep in one buffer and write it in a single step.
 */
#include "catalogue/customelements.h"

#include "catalogue/cataloguefiles.h"
#include "catalogue/designation.h"
#include "catalogue/elementline.h"
#include "common/numtext.h"
#include "common/textfile.h"
#include "ephemeris/datetext.h"

#include <QDate>
#include <QFile>
#include <QStringList>
#include <cmath>
#include <iterator>

namespace {

// The longest full name the name field (characters 102-158) holds.
constexpr qsizetype kMaxNameLength = 57;

// Thrown by the field helpers and caught in BuildCustomLine, so it does not leave this file. The
// reason is the text shown to the user.
struct Failure {
    QString reason;
};

QString invalid(const QString& label, const QString& text)
{
    // The two-text form of arg replaces both places at once, so a "%1" typed by the user stays as
    // typed.
    return QStringLiteral("Invalid value in field %1: %2").arg(label, text);
}

double realField(const QString& label, const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw Failure { invalid(label, text) };
    return value;
}

// Converts one part of a date; `whole` is the complete date text, so the message quotes what the
// user entered and not just the part that failed.
int wholeField(const QString& label, const QString& text, const QString& whole)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw Failure { invalid(label, whole) };
    return value;
}

// The day keeps its fraction, which the perihelion columns write and the epoch columns drop.
struct DateFields {
    int year;
    int month;
    double day;
};

// A year/month/day text with a real day that names a calendar day.
DateFields dateField(const QString& label, const QString& text)
{
    const QStringList parts = text.split(u'/');
    if (parts.size() != 3)
        throw Failure { invalid(label, text) };
    DateFields d { wholeField(label, parts[0], text), wholeField(label, parts[1], text), 0.0 };
    bool ok = false;
    d.day = parts[2].trimmed().toDouble(&ok);
    // The calendar test sees the day without its fraction: 30.99 November passes as day 30, 31.0
    // November is refused.
    if (!ok || !std::isfinite(d.day) || d.day < 1.0
        || !QDate::isValid(d.year, d.month, static_cast<int>(d.day)))
        throw Failure { invalid(label, text) };
    return d;
}

// `text` must fill exactly `width` columns.
QString fitted(const QString& label, const QString& text, qsizetype width)
{
    // A printf width is only a minimum, so a large value would push all later columns to the
    // right. With "%10.7f", 99.5 gives the ten characters "99.5000000", while 100.5 gives eleven
    // and is refused.
    if (text.size() != width)
        throw Failure { QStringLiteral("Value of field %1 does not fit its columns: %2")
                            .arg(label, text.trimmed()) };
    return text;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The lines of a file with their line ends; a last line without one gets one
// so that a line written after it starts a line of its own.
QList<QByteArray> rawLines(const QString& path)
{
    // Lines stay bytes, so those kept in a rewrite go back unchanged, carriage returns included.
    // "a\nb" gives "a\n" and "b\n"; a file ending in a line feed gives no extra empty line.
    QList<QByteArray> lines;
    const QByteArray data = readAll(path);
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype nl = data.indexOf('\n', start);
        if (nl < 0) {
            lines << data.mid(start) + '\n';
            break;
        }
        lines << data.mid(start, nl + 1 - start);
        start = nl + 1;
    }
    return lines;
}

QString nameOf(const QByteArray& line)
{
    return NameField(QString::fromUtf8(line));
}

} // namespace

std::optional<QString> BuildCustomLine(const CometForm& form, QString* error)
{
    const QString name = form.fullName.trimmed();
    // Same order as the labels below: the index of an empty field picks its label.
    const QString fields[] = { name, form.perihelion, form.epoch, form.q, form.peri, form.e,
        form.node, form.incl, form.h0, form.n };
    // The labels of the dialog, to name the empty fields.
    const char* const labels[] = { "Full name", "Perihelion date", "Epoch", "q", "Peri", "e",
        "Node", "Incl.", "H0", "n (slope)" };
    // All empty fields are named in one message, whereas the checks further down stop at the first
    // failure.
    QStringList empty;
    for (int i = 0; i < int(std::size(fields)); ++i)
        if (fields[i].trimmed().isEmpty())
            empty << QString::fromLatin1(labels[i]);
    if (!empty.isEmpty()) {
        if (error)
            *error = QStringLiteral("Fill all required fields! Empty: ") + empty.join(u", ");
        return std::nullopt;
    }
    try {
        if (name.size() > kMaxNameLength)
            throw Failure {
                QStringLiteral("Full name is longer than %1 characters").arg(kMaxNameLength)
            };
        // A line break inside the name would split the stored line in two, and a name without a
        // designation, such as one beginning with a slash, could not be found by designation.
        if (name.contains(u'\n') || name.contains(u'\r') || DestigFromName(name).isEmpty())
            throw Failure { invalid(QStringLiteral("Full name"), name) };
        const DateFields peri = dateField(QStringLiteral("Perihelion date"), form.perihelion);
        const DateFields epoch = dateField(QStringLiteral("Epoch"), form.epoch);
        const double q = realField(QStringLiteral("q"), form.q);
        const double e = realField(QStringLiteral("e"), form.e);
        const double w = realField(QStringLiteral("Peri"), form.peri);
        const double node = realField(QStringLiteral("Node"), form.node);
        const double incl = realField(QStringLiteral("Incl."), form.incl);
        const double h0 = realField(QStringLiteral("H0"), form.h0);
        const double n = realField(QStringLiteral("n (slope)"), form.n);
        if (q <= 0.0)
            throw Failure { invalid(QStringLiteral("q"), form.q) };
        // Zero is allowed here, unlike for q: it is a circular orbit.
        if (e < 0.0)
            throw Failure { invalid(QStringLiteral("e"), form.e) };

        // The widths below must add up to 102, where the name field starts. The date fills columns
        // 14-28, q 30-39, e 41-49, the angles 51-59, 61-69 and 71-79, the epoch 81-88, H0 91-94
        // and n 96-99.
        QString line(14, u' ');
        // Four decimals can round the day up to one the month lacks: the
        // rounding is carried (30.99996 November is 1.0000 December).
        const WrittenDay periDay = RoundDayCarried(peri.year, peri.month, peri.day, 4, 7, u'0');
        line += fitted(QStringLiteral("Perihelion date"),
            QStringLiteral("%1 %2 %3")
                .arg(periDay.year, 4)
                .arg(periDay.month, 2, 10, QChar(u'0'))
                .arg(periDay.day),
            15);
        line += u' ' + fitted(QStringLiteral("q"), CatalogueFormat("%10.7f", q), 10);
        line += u' ' + fitted(QStringLiteral("e"), CatalogueFormat("%9.7f", e), 9);
        line += u' ' + fitted(QStringLiteral("Peri"), CatalogueFormat("%9.5f", w), 9);
        line += u' ' + fitted(QStringLiteral("Node"), CatalogueFormat("%9.5f", node), 9);
        line += u' ' + fitted(QStringLiteral("Incl."), CatalogueFormat("%9.5f", incl), 9);
        line += u' '
            + fitted(QStringLiteral("Epoch"),
                CatalogueFormat(
                    "%4d%02d%02d", epoch.year, epoch.month, static_cast<int>(epoch.day)),
                8);
        line
            += QStringLiteral("  ") + fitted(QStringLiteral("H0"), CatalogueFormat("%4.1f", h0), 4);
        line += u' ' + fitted(QStringLiteral("n (slope)"), CatalogueFormat("%4.1f", n), 4);
        line += QStringLiteral("  ") + name;
        return line;
    } catch (const Failure& failure) {
        if (error)
            *error = failure.reason;
        return std::nullopt;
    }
}

std::optional<CometForm> FormFromLine(const QString& line)
{
    const std::optional<ElementFields> f = ParseElementLine(line);
    if (!f)
        return std::nullopt;
    CometForm form;
    form.fullName = f->name;
    form.perihelion
        = QStringLiteral("%1/%2/%3").arg(f->year).arg(f->month).arg(PlainNumber(f->day));
    // An eight-digit epoch is cut by position: "20240531" becomes "2024/5/31.0". A line without an
    // epoch leaves the field empty, and BuildCustomLine refuses the form until it is filled.
    if (!f->epoch.isEmpty()) {
        form.epoch = QStringLiteral("%1/%2/%3")
                         .arg(f->epoch.left(4).toInt())
                         .arg(f->epoch.mid(4, 2).toInt())
                         .arg(PlainNumber(f->epoch.mid(6, 2).toDouble()));
    }
    form.q = PlainNumber(f->q);
    form.peri = PlainNumber(f->peri);
    form.e = PlainNumber(f->e);
    form.node = PlainNumber(f->node);
    form.incl = PlainNumber(f->incl);
    form.h0 = PlainNumber(f->h0);
    form.n = PlainNumber(f->n);
    return form;
}

QStringList CustomCometNames()
{
    QStringList names;
    for (const QString& line : FileLines(kCustomElementsPath))
        names << NameField(line);
    return names;
}

std::optional<QString> FindCustomLine(const QString& entry)
{
    // Every name begins with an empty text, so without this check an empty entry would select the
    // last line. The trimming serves this check only; the comparisons use the entry as given.
    if (entry.trimmed().isEmpty())
        return std::nullopt;
    std::optional<QString> equal, prefix;
    for (const QString& line : FileLines(kCustomElementsPath)) {
        const QString name = NameField(line);
        if (name == entry)
            equal = line;
        if (name.startsWith(entry))
            prefix = line;
    }
    // An equal name wins over a later line that only begins with the entry: for "12P", a line
    // named "12P" is chosen even when "12P/X" follows it.
    return equal ? equal : prefix;
}

int CustomLinesOfDesignation(const QString& destig)
{
    return static_cast<int>(MatchingLines(kCustomElementsPath, destig.trimmed()).size());
}

bool SaveCustomLine(const QString& line, QString* error)
{
    const QString name = NameField(line);
    QByteArray out;
    // Names must be equal here, not just begin alike, and each line with that name is dropped. The
    // new line goes to the end, so an edited comet changes its place in the file.
    for (const QByteArray& old : rawLines(kCustomElementsPath))
        if (nameOf(old) != name)
            out += old;
    out += line.toUtf8() + '\n';
    return writeFileAtomic(kCustomElementsPath, out, error);
}

int DeleteCustomComets(const QString& fullName, QString* error)
{
    // An empty text is the beginning of every name and would remove all lines.
    if (fullName.isEmpty())
        return 0;
    QByteArray out;
    int removed = 0;
    for (const QByteArray& old : rawLines(kCustomElementsPath)) {
        if (nameOf(old).startsWith(fullName))
            ++removed;
        else
            out += old;
    }
    // The file is written even when no name matched, so -1 is possible with nothing to remove. The
    // count is returned only once the write has succeeded.
    if (!writeFileAtomic(kCustomElementsPath, out, error))
        return -1;
    return removed;
}
