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
#include <cstring>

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

// PlainNumber of a value; a table asks for the H0 and n of every comet,
// which repeat: the texts of recent values are kept (a pure function).
QString plainNumber(double value)
{
    constexpr int size = 1024;
    struct Entry {
        quint64 bits = 0;
        QString text;
    };
    thread_local Entry kept[size];
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    Entry& e = kept[(bits * 0x9E3779B97F4A7C15ULL) >> 54];
    if (e.text.isNull() || e.bits != bits) {
        e.bits = bits;
        e.text = PlainNumber(value);
    }
    return e.text;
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

void ReportSkippedLine(const QString& destig, const QString& line)
{
    std::printf("skipped element line of %s that cannot be read: %s\n", qPrintable(destig),
        qPrintable(line.trimmed()));
    std::fflush(stdout);
}

QString WithMagParams(const QString& elementText, double h0, double n)
{
    const QStringView text(elementText);
    QString merged;
    merged.reserve(elementText.size() + 1);
    merged += text.left(90);
    if (std::abs(h0) < 1e9 && std::abs(n) < 1e9) {
        // "%6.2f %5.2f ": WriteFixed gives printf's digits, padded here.
        char out[48];
        char* p = out;
        const auto column = [&p](double value, int width) {
            char digits[24];
            const char* end = WriteFixed(digits, digits + sizeof digits, value, 2);
            for (qsizetype pad = width - (end - digits); pad > 0; --pad)
                *p++ = ' ';
            p = std::copy(static_cast<const char*>(digits), end, p);
            *p++ = ' ';
        };
        column(h0, 6);
        column(n, 5);
        merged += QLatin1StringView(out, p - out);
    } else {
        merged += CatalogueFormat("%6.2f %5.2f ", h0, n);
    }
    merged += text.mid(102);
    return merged;
}

std::optional<MagPair> comet::ReadMPCline(const QString& line)
{
    const std::optional<ElementFields> fields = ParseElementLine(line);
    if (!fields)
        return std::nullopt;
    return keep(ElementText(line), *fields);
}

MagPair comet::keep(const QString& text, const ElementFields& fields)
{
    elements.insert(fields.key, text);
    return MagPair { fields.h0, fields.n };
}

namespace {

QList<CatalogueLine> readLines(const QStringList& lines)
{
    QList<CatalogueLine> read;
    read.reserve(lines.size());
    for (const QString& line : lines)
        read << ReadCatalogueLine(line);
    return read;
}

} // namespace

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
    QStringList skipped;
    choose(designation, readLines(cometData), readLines(custom), readLines(elementLines), params,
        skipped);
    for (const QString& line : skipped)
        ReportSkippedLine(designation, line);
}

void comet::LoadComet(const QString& designation, const CatalogueSnapshot& catalogue)
{
    CatalogueSnapshot::Loaded loaded = catalogue.loaded(designation);
    *this = std::move(loaded.entry);
    for (const QString& line : loaded.skipped)
        ReportSkippedLine(designation, line);
}

void comet::ChooseFrom(
    const QString& designation, const CatalogueSnapshot& catalogue, QStringList& skipped)
{
    choose(designation, catalogue.cometData(designation), catalogue.custom(designation),
        catalogue.elements(designation), catalogue.magParams(designation), skipped);
}

void comet::choose(const QString& designation, const QList<CatalogueLine>& cometDataLines,
    const QList<CatalogueLine>& customLines, const QList<CatalogueLine>& elementLines,
    const QStringList& params, QStringList& skipped)
{
    elements.clear();
    perihelions.clear();
    magparams.clear();
    destig = designation;
    typ = typeOf(designation);

    std::optional<MagPair> last; // H0 and n of the last line stored
    // Each line was read once; a line that breaks the rules is reported.
    // The order of each key stored, as the line's reading gives it.
    QVarLengthArray<const CatalogueLine*, 16> stored;
    auto store = [&](const CatalogueLine& line) {
        if (line.fields) {
            last = keep(line.text, *line.fields);
            stored.append(&line);
        } else {
            skipped << line.line;
        }
    };
    auto nameOf = [](const CatalogueLine& line) {
        return line.fields ? line.fields->name : NameField(line.line);
    };

    if (typ == QStringLiteral("P")) {
        for (const CatalogueLine& line : cometDataLines)
            store(line);
        for (const CatalogueLine& line : customLines) {
            name = nameOf(line);
            store(line);
        }
        for (const CatalogueLine& line : elementLines) {
            if (!line.fields) {
                skipped << line.line;
                continue;
            }
            name = line.fields->name;
            if (elements.isEmpty()) {
                store(line);
                continue;
            }
            // The current return replaces the stored sets of its year; a
            // line of a year without a stored return is not used.
            const QStringView year = QStringView(line.fields->key).left(4);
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
                store(line);
        }
    } else {
        for (const QList<CatalogueLine>* lines : { &elementLines, &customLines }) {
            for (const CatalogueLine& line : *lines) {
                name = nameOf(line);
                store(line);
            }
        }
    }

    // Oldest first; each key is read once, not at every comparison.
    QList<std::pair<std::tuple<double, double, double>, QString>> order;
    order.reserve(elements.size());
    for (auto it = elements.cbegin(); it != elements.cend(); ++it) {
        const CatalogueLine* const* line = std::find_if(stored.cbegin(), stored.cend(),
            [&](const CatalogueLine* l) { return l->fields->key == it.key(); });
        order.append({ (*line)->order, it.key() });
    }
    std::stable_sort(
        order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : order)
        perihelions << entry.second;

    magparams = params;
    if (magparams.isEmpty() && last && last->h0 != 0.0) {
        magparams << designation + u',' + plainNumber(last->h0) + u',' + plainNumber(last->n)
                + QStringLiteral(",inf,inf");
    }
    prepared_ = prepare(perihelions, magparams);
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
    const QList<SetChoice> choices = ChooseSets(moments);
    QList<FoundElements> all;
    all.reserve(choices.size());
    for (const SetChoice& choice : choices) {
        if (choice.set < 0) {
            all.append(FoundElements());
            continue;
        }
        all.append(FoundElements { ChosenText(choice), choice.days, perihelions[choice.set] });
    }
    return all;
}

QString comet::ChosenText(const SetChoice& choice) const
{
    if (choice.set < 0)
        return {};
    const QString text = elements.value(perihelions[choice.set]);
    return choice.param < 0 ? text : WithMagParams(text, choice.h0, choice.n);
}

struct comet::Prepared {
    QStringList perihelions; // the lists read, sharing their data
    QStringList magparams;
    // Seconds since 1970 of each perihelion key (QDateTime::secsTo counts
    // whole seconds of each side); none when the key cannot be read.
    QList<std::optional<qint64>> times;
    // The MagParams.dat entries that can be read: H0, n and the day range.
    struct Range {
        qsizetype index;
        double h0, n, first, last;
    };
    QList<Range> ranges;
};

std::shared_ptr<const comet::Prepared> comet::prepare(
    const QStringList& perihelions, const QStringList& magparams)
{
    auto p = std::make_shared<Prepared>();
    p->perihelions = perihelions;
    p->magparams = magparams;
    for (const QString& key : perihelions) {
        const QDateTime time = perihelionTime(key);
        p->times.append(
            time.isValid() ? std::optional<qint64>(time.toSecsSinceEpoch()) : std::nullopt);
    }
    for (qsizetype k = 0; k < magparams.size(); ++k) {
        QStringView f[5];
        int fields = 0;
        for (const QStringView field : QStringView(magparams[k]).tokenize(u',')) {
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
        p->ranges.append({ k, eh, en, *first - 0.2, *lastDay + 0.2 });
    }
    return p;
}

QList<SetChoice> comet::ChooseSets(const QList<QDateTime>& moments) const
{
    // The reading made at the load, while both lists are the ones it read
    // (the same shared data: a changed list has been detached from it).
    std::shared_ptr<const Prepared> p = prepared_;
    if (!p || p->perihelions.constData() != perihelions.constData()
        || p->perihelions.size() != perihelions.size()
        || p->magparams.constData() != magparams.constData()
        || p->magparams.size() != magparams.size())
        p = prepare(perihelions, magparams);
    const auto& times = p->times;
    const auto& ranges = p->ranges;

    QList<SetChoice> all;
    all.reserve(moments.size());
    for (const QDateTime& at : moments) {
        SetChoice choice;
        const bool valid = at.isValid();
        const qint64 atSecs = valid ? at.toSecsSinceEpoch() : 0;
        for (qsizetype i = 0; i < perihelions.size(); ++i) {
            if (!times[i] || !valid)
                continue;
            const double days = static_cast<double>(atSecs - *times[i]) / 86400.0;
            // Perihelions run oldest first: of two equally near, the earlier
            // stays.
            if (choice.set < 0 || std::abs(days) < std::abs(choice.days)) {
                choice.days = days;
                choice.set = i;
            }
        }
        if (choice.set >= 0) {
            // The last entry whose range holds the date.
            for (const Prepared::Range& range : ranges) {
                if (inRange(choice.days, range.first, range.last)) {
                    choice.param = range.index;
                    choice.h0 = range.h0;
                    choice.n = range.n;
                }
            }
        } else {
            choice.days = 0.0;
        }
        all.append(choice);
    }
    return all;
}
