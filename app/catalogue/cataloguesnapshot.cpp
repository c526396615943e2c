#include "catalogue/cataloguesnapshot.h"

#include "catalogue/cataloguefiles.h"
#include "catalogue/designation.h"
#include "common/parallel.h"

#include <vector>

namespace {

// The designation a catalogue line is matched by: that of its name field
// (characters 102-158); none for a line too short to have one.
QString lineDesignation(const QString& line)
{
    if (line.size() <= 102)
        return {};
    return DestigFromName(line.mid(102, 57));
}

QHash<QString, QStringList> byDesignation(const QStringList& lines)
{
    // The designations are read side by side, then grouped in file order.
    std::vector<QString> designations(lines.size());
    ForEachIndex(lines.size(), [&](qsizetype i) { designations[i] = lineDesignation(lines[i]); });
    QHash<QString, QStringList> groups;
    groups.reserve(lines.size());
    QStringList* group = nullptr;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (designations[i].isEmpty())
            continue;
        // The lines of a comet mostly follow each other.
        if (i == 0 || !group || designations[i] != designations[i - 1])
            group = &groups[designations[i]];
        *group << lines[i];
    }
    return groups;
}

} // namespace

CatalogueSnapshot CatalogueSnapshot::Read()
{
    CatalogueSnapshot s;
    s.elementLines_ = FileLines(kElementsPath);
    s.elements_ = byDesignation(s.elementLines_);
    s.custom_ = byDesignation(FileLines(kCustomElementsPath));
    s.cometData_ = byDesignation(FileLines(kCometDataPath));
    for (const QString& line : FileLines(kMagParamsPath))
        s.magParams_[line.left(line.indexOf(u','))] << line;
    return s;
}
