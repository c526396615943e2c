#include "catalogue/comet.h"

#include "catalogue/cataloguefiles.h"
#include "catalogue/cataloguesnapshot.h"
#include "catalogue/elementline.h"
#include "common/numtext.h"
#include "ephemeris/datetext.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

QString typeOf(const QString& destig)
{
    const QString head = destig.left(4);
    if (head.contains(u'P') || head.contains(u'D'))
        return QStringLiteral("P");
    if (head.contains(u'I'))
        return QStringLiteral("I");
    if (head.contains(u'A'))
        return QStringLiteral("A");
    return QStringLiteral("C");
}

void reportSkipped(const QString& destig, const QString& line)
{
    std::printf("skipped element line of %s that cannot be read: %s\n", qPrintable(destig),
        qPrintable(line.trimmed()));
    std::fflush(stdout);
}

// Year, month and day of a perihelion key, for ordering the returns.
std::tuple<double, double, double> keyOrder(const QString& key)
{
    double parts[3] = { 0.0, 0.0, 0.0 };
    int i = 0;
    for (const QStringView part : QStringView(key).tokenize(u'/')) {
        if (i == 3)
            break;
        ReadCatalogueNumber(part, parts[i]);
        ++i;
    }
    return { parts[0], parts[1], parts[2] };
}

// A day limit of a MagParams.dat entry: "inf" is an open end.
std::optional<double> dayLimit(QStringView text, double open)
{
    const QStringView t = text.trimmed();
    if (t == u"inf")
        return open;
    double v = 0.0;
    return ReadCatalogueNumber(t, v) ? std::optional<double>(v) : std::nullopt;
}

// first <= days < last, where days within kSameDay of a limit count as
// equal to it. Dates resolve to whole minutes, while the limits are decimal
// texts plus 0.2: without the tolerance, 0.1 + 0.2 would end after the date
// 0.3 days from perihelion and -0.3 - 0.2 would start after -0.5.
constexpr double kSameDay = 1e-7; // far below the minute of the dates

bool inRange(double days, double first, double last)
{
    return days - first >= -kSameDay && last - days > kSameDay;
}

// The date-time of a perihelion key (timecvt), invalid when it cannot be
// read. A planner table asks for the same keys at every date of every
// comet: the conversions are kept (a pure function of the key text).
QDateTime perihelionTime(const QString& key)
{
    thread_local QHash<QString, QDateTime> known;
    if (const auto it = known.constFind(key); it != known.constEnd())
        return *it;
    QDateTime time;
    try {
        time = timecvt(key);
    } catch (const InputError&) {
    }
    if (known.size() > 100000)
        known.clear();
    known.insert(key, time);
    return time;
}

} // namespace

QString WithMagParams(const QString& elementText, double h0, double n)
{
    const QStringView text(elementText);
    QString merged;
    merged.reserve(elementText.size() + 1);
    merged += text.left(90);
    merged += CatalogueFormat("%6.2f %5.2f ", h0, n);
    merged += text.mid(102);
    return merged;
}

std::optional<MagPair> comet::ReadMPCline(const QString& line)
{
    const std::optional<ElementFields> fields = ParseElementLine(line);
    if (!fields)
        return std::nullopt;
    return keep(line, *fields);
}

MagPair comet::keep(const QString& line, const ElementFields& fields)
{
    elements.insert(fields.key, ElementText(line));
    return MagPair { fields.h0, fields.n };
}

void comet::LoadComet(const QString& designation)
{
    const bool periodic = typeOf(designation) == QStringLiteral("P");
    const QStringList cometData
        = periodic ? MatchingLines(kCometDataPath, designation) : QStringList();
    const QStringList custom = MatchingLines(kCustomElementsPath, designation);
    const QStringList elementLines = MatchingLines(kElementsPath, designation);
    QStringList params;
    for (const QString& line : FileLines(kMagParamsPath)) {
        if (QStringView(line).left(line.indexOf(u',')) == designation)
            params << line;
    }
    choose(designation, cometData, custom, elementLines, params);
}

void comet::LoadComet(const QString& designation, const CatalogueSnapshot& catalogue)
{
    choose(designation, catalogue.cometData(designation), catalogue.custom(designation),
        catalogue.elements(designation), catalogue.magParams(designation));
}

void comet::choose(const QString& designation, const QStringList& cometDataLines,
    const QStringList& customLines, const QStringList& elementLines, const QStringList& params)
{
    elements.clear();
    perihelions.clear();
    magparams.clear();
    destig = designation;
    typ = typeOf(designation);

    std::optional<MagPair> last; // H0 and n of the last line stored
    // Each line is read once; a line that breaks the rules is reported.
    auto store = [&](const QString& line, const std::optional<ElementFields>& fields) {
        if (fields)
            last = keep(line, *fields);
        else
            reportSkipped(designation, line);
    };

    if (typ == QStringLiteral("P")) {
        for (const QString& line : cometDataLines)
            store(line, ParseElementLine(line));
        for (const QString& line : customLines) {
            name = NameField(line);
            store(line, ParseElementLine(line));
        }
        for (const QString& line : elementLines) {
            const std::optional<ElementFields> fields = ParseElementLine(line);
            if (!fields) {
                reportSkipped(designation, line);
                continue;
            }
            name = fields->name;
            if (elements.isEmpty()) {
                store(line, fields);
                continue;
            }
            // The current return replaces the stored sets of its year; a
            // line of a year without a stored return is not used.
            const QStringView year = QStringView(fields->key).left(4);
            bool sameYear = false;
            for (auto it = elements.begin(); it != elements.end();) {
                if (QStringView(it.key()).left(4) == year) {
                    sameYear = true;
                    it = elements.erase(it);
                } else {
                    ++it;
                }
            }
            if (sameYear)
                store(line, fields);
        }
    } else {
        for (const QStringList* lines : { &elementLines, &customLines }) {
            for (const QString& line : *lines) {
                name = NameField(line);
                store(line, ParseElementLine(line));
            }
        }
    }

    // Oldest first; each key is read once, not at every comparison.
    QList<std::pair<std::tuple<double, double, double>, QString>> order;
    order.reserve(elements.size());
    for (auto it = elements.cbegin(); it != elements.cend(); ++it)
        order.append({ keyOrder(it.key()), it.key() });
    std::stable_sort(
        order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : order)
        perihelions << entry.second;

    magparams = params;
    if (magparams.isEmpty() && last && last->h0 != 0.0) {
        magparams << designation + u',' + PlainNumber(last->h0) + u',' + PlainNumber(last->n)
                + QStringLiteral(",inf,inf");
    }
}

FoundElements comet::FindElements(const QString& date) const
{
    return FindElements(timecvt(date));
}

FoundElements comet::FindElements(const QDateTime& at) const
{
    return FindElements(QList<QDateTime> { at }).first();
}

QList<FoundElements> comet::FindElements(const QList<QDateTime>& moments) const
{
    QVarLengthArray<QDateTime, 16> times;
    for (const QString& key : perihelions)
        times.append(perihelionTime(key));
    QList<FoundElements> all;
    all.reserve(moments.size());
    for (const QDateTime& at : moments)
        all.append(setFor(at, times.constData()));
    return all;
}

FoundElements comet::setFor(const QDateTime& at, const QDateTime* times) const
{
    FoundElements found;
    const QString* nearest = nullptr;
    for (qsizetype i = 0; i < perihelions.size(); ++i) {
        const QDateTime& peri = times[i];
        if (!peri.isValid() || !at.isValid())
            continue;
        const double days = static_cast<double>(peri.secsTo(at)) / 86400.0;
        // Perihelions run oldest first: of two equally near, the earlier stays.
        if (!nearest || std::abs(days) < std::abs(found.days)) {
            found.days = days;
            nearest = &perihelions[i];
        }
    }
    if (!nearest)
        return {};
    found.elements = elements.value(*nearest);
    found.perihelion = *nearest;

    const QString* chosen = nullptr;
    double h0 = 0.0, n = 0.0;
    for (const QString& entry : magparams) {
        QStringView f[5];
        int fields = 0;
        for (const QStringView field : QStringView(entry).tokenize(u',')) {
            if (fields == 5)
                break;
            f[fields++] = field;
        }
        if (fields < 5)
            continue;
        double eh = 0.0, en = 0.0;
        const bool okH = ReadCatalogueNumber(f[1].trimmed(), eh);
        const bool okN = ReadCatalogueNumber(f[2].trimmed(), en);
        const auto first = dayLimit(f[3], -9999.0);
        const auto lastDay = dayLimit(f[4], 9999.0);
        if (!okH || !okN || !first || !lastDay)
            continue;
        if (inRange(found.days, *first - 0.2, *lastDay + 0.2)) {
            chosen = &entry;
            h0 = eh;
            n = en;
        }
    }
    if (chosen)
        found.elements = WithMagParams(found.elements, h0, n);
    return found;
}
