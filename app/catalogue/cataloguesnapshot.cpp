#include "catalogue/cataloguesnapshot.h"

#include "catalogue/cataloguefiles.h"
#include "catalogue/designation.h"
#include "common/parallel.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <deque>
#include <mutex>
#include <vector>

struct CatalogueSnapshot::Data {
    // A comet's choice, made once.
    struct Slot {
        std::once_flag once;
        Loaded loaded;
    };
    QStringList elementLines;
    QStringList elementNames;
    QStringList elementNameDesignations;
    QHash<QString, QList<CatalogueLine>> elements;
    QHash<QString, QList<CatalogueLine>> custom;
    QHash<QString, QList<CatalogueLine>> cometData;
    QHash<QString, QStringList> magParams;
    // A slot for every designation with lines; never rehashed after the
    // build, so threads look them up side by side.
    QHash<QString, Slot*> chosen;
    mutable std::deque<Slot> slotStore;
};

namespace {

const char* const kFiles[4]
    = { kElementsPath, kCustomElementsPath, kCometDataPath, kMagParamsPath };

// What tells that a file changed: whether it exists, its size and its
// modification and status change times (ms since 1970).
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modified = 0;
    qint64 changed = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return { true, info.size(), info.lastModified().toMSecsSinceEpoch(),
        info.metadataChangeTime().toMSecsSinceEpoch() };
}

// A file changed within this time before it was read may change again
// without a new time.
constexpr qint64 kRacyMs = 2000;

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The designation a catalogue line is matched by: that of its name field
// (characters 102-158); none for a line too short to have one.
QString lineDesignation(const QString& line)
{
    if (line.size() <= 102)
        return {};
    return DestigFromName(line.mid(102, 57));
}

QHash<QString, QList<CatalogueLine>> byDesignation(const QStringList& lines)
{
    // The designations and the readings are made side by side, then the
    // lines are grouped in file order.
    std::vector<QString> designations(lines.size());
    std::vector<CatalogueLine> read(lines.size());
    ForEachIndex(lines.size(), [&](qsizetype i) {
        designations[i] = lineDesignation(lines[i]);
        if (!designations[i].isEmpty())
            read[i] = ReadCatalogueLine(lines[i]);
    });
    QHash<QString, QList<CatalogueLine>> groups;
    groups.reserve(lines.size());
    QList<CatalogueLine>* group = nullptr;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (designations[i].isEmpty())
            continue;
        // The lines of a comet mostly follow each other.
        if (i == 0 || !group || designations[i] != designations[i - 1])
            group = &groups[designations[i]];
        group->append(std::move(read[i]));
    }
    return groups;
}

std::shared_ptr<const CatalogueSnapshot::Data> build(const std::array<QByteArray, 4>& content)
{
    auto d = std::make_shared<CatalogueSnapshot::Data>();
    d->elementLines = SplitFileLines(content[0]);
    d->elementNames.reserve(d->elementLines.size());
    d->elementNameDesignations.reserve(d->elementLines.size());
    for (const QString& line : d->elementLines) {
        d->elementNames << line.mid(102, 57).trimmed();
        d->elementNameDesignations << DestigFromName(d->elementNames.last());
    }
    d->elements = byDesignation(d->elementLines);
    d->custom = byDesignation(SplitFileLines(content[1]));
    d->cometData = byDesignation(SplitFileLines(content[2]));
    for (const QString& line : SplitFileLines(content[3]))
        d->magParams[line.left(line.indexOf(u','))] << line;
    for (const auto* groups : { &d->elements, &d->custom, &d->cometData }) {
        for (auto it = groups->cbegin(); it != groups->cend(); ++it)
            if (!d->chosen.contains(it.key()))
                d->chosen.insert(it.key(), &d->slotStore.emplace_back());
    }
    for (auto it = d->magParams.cbegin(); it != d->magParams.cend(); ++it)
        if (!d->chosen.contains(it.key()))
            d->chosen.insert(it.key(), &d->slotStore.emplace_back());
    return d;
}

// The snapshot last read, the folder and stamps it was read for, the
// content of each file and when each was last read (ms since 1970).
struct Kept {
    std::mutex lock;
    QString folder;
    std::array<FileStamp, 4> stamps;
    std::array<QByteArray, 4> content;
    std::array<qint64, 4> readAt {};
    std::shared_ptr<const CatalogueSnapshot::Data> data;
};

Kept& kept()
{
    static Kept k;
    return k;
}

template <typename T> const T& none()
{
    static const T empty;
    return empty;
}

} // namespace

CatalogueSnapshot CatalogueSnapshot::Read()
{
    Kept& k = kept();
    const std::lock_guard guard(k.lock);
    const QString folder = QDir::currentPath();
    std::array<FileStamp, 4> stamps;
    for (int i = 0; i < 4; ++i)
        stamps[i] = stampOf(QString::fromLatin1(kFiles[i]));
    bool same = k.data && folder == k.folder && stamps == k.stamps;
    std::array<QByteArray, 4> content;
    std::array<qint64, 4> readAt = k.readAt;
    for (int i = 0; i < 4 && same; ++i) {
        if (!stamps[i].exists || stamps[i].modified < k.readAt[i] - kRacyMs)
            continue;
        // Changed shortly before it was read: its time proves nothing.
        readAt[i] = QDateTime::currentMSecsSinceEpoch();
        same = contentOf(QString::fromLatin1(kFiles[i])) == k.content[i];
    }
    if (same) {
        k.readAt = readAt;
        CatalogueSnapshot s;
        s.d_ = k.data;
        return s;
    }
    for (int i = 0; i < 4; ++i) {
        // The time is taken before the stamp: a change while reading is
        // seen at the next call.
        readAt[i] = QDateTime::currentMSecsSinceEpoch();
        stamps[i] = stampOf(QString::fromLatin1(kFiles[i]));
        content[i] = contentOf(QString::fromLatin1(kFiles[i]));
    }
    k.folder = folder;
    k.stamps = stamps;
    k.content = content;
    k.readAt = readAt;
    k.data = build(content);
    CatalogueSnapshot s;
    s.d_ = k.data;
    return s;
}

const QStringList& CatalogueSnapshot::elementLines() const
{
    return d_->elementLines;
}

const QStringList& CatalogueSnapshot::elementNames() const
{
    return d_->elementNames;
}

const QStringList& CatalogueSnapshot::elementNameDesignations() const
{
    return d_->elementNameDesignations;
}

const QList<CatalogueLine>& CatalogueSnapshot::elements(const QString& destig) const
{
    const auto it = d_->elements.constFind(destig);
    return it == d_->elements.cend() ? none<QList<CatalogueLine>>() : *it;
}

const QList<CatalogueLine>& CatalogueSnapshot::custom(const QString& destig) const
{
    const auto it = d_->custom.constFind(destig);
    return it == d_->custom.cend() ? none<QList<CatalogueLine>>() : *it;
}

const QList<CatalogueLine>& CatalogueSnapshot::cometData(const QString& destig) const
{
    const auto it = d_->cometData.constFind(destig);
    return it == d_->cometData.cend() ? none<QList<CatalogueLine>>() : *it;
}

CatalogueSnapshot::Loaded CatalogueSnapshot::loaded(const QString& destig) const
{
    const auto it = d_->chosen.constFind(destig);
    if (it == d_->chosen.cend()) {
        // No line names it: nothing to keep.
        Loaded fresh;
        fresh.entry.ChooseFrom(destig, *this, fresh.skipped);
        return fresh;
    }
    Data::Slot& slot = **it;
    std::call_once(
        slot.once, [&] { slot.loaded.entry.ChooseFrom(destig, *this, slot.loaded.skipped); });
    return slot.loaded;
}

const QStringList& CatalogueSnapshot::magParams(const QString& destig) const
{
    const auto it = d_->magParams.constFind(destig);
    return it == d_->magParams.cend() ? none<QStringList>() : *it;
}
