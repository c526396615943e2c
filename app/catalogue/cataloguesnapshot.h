// The four catalogue files read once, for actions that look up many comets
// in a row (the planner's tables): the lines of each file grouped by the
// designation their name field gives, each element line read once by the
// reading rules, so that a lookup no longer scans or reads the files.
// comet::LoadComet(destig, snapshot) chooses exactly what
// comet::LoadComet(destig) chooses from the files themselves.
//
// A snapshot is kept while the files stay as they are: Read() gives the same
// shared, unchangeable data again as long as the size and modification time
// of each file (and whether it exists) are unchanged. A file modified less
// than two seconds before it was last read could be changed again without
// changing its time (file times have a granularity); such a file is read
// again and compared with the kept content until it is older.
#pragma once

#include "catalogue/comet.h"
#include "catalogue/elementline.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class CatalogueSnapshot {
public:
    // Reads Elements.txt, CustomElements.dat, CometData.dat and MagParams.dat
    // of ./config-files/ (a missing file has no lines), or gives the kept
    // snapshot when they are unchanged.
    static CatalogueSnapshot Read();

    // Every line of Elements.txt in file order, line ends removed.
    const QStringList& elementLines() const;
    // The name field of each line of Elements.txt (characters 102-158,
    // QString::trimmed) and the designation DestigFromName gives for it.
    const QStringList& elementNames() const;
    const QStringList& elementNameDesignations() const;

    // The lines whose name field gives `destig` (as MatchingLines finds
    // them), in file order, line ends removed, each with its reading.
    const QList<CatalogueLine>& elements(const QString& destig) const;
    const QList<CatalogueLine>& custom(const QString& destig) const;
    const QList<CatalogueLine>& cometData(const QString& destig) const;
    // The MagParams.dat lines whose first field is `destig`, in file order.
    const QStringList& magParams(const QString& destig) const;

    // The comet of `destig` as comet::ChooseFrom chooses it from these
    // lines, with the lines it skipped; chosen at the first call for a
    // designation with lines (from any thread) and kept with the snapshot.
    struct Loaded {
        comet entry;
        QStringList skipped;
    };
    Loaded loaded(const QString& destig) const;

    struct Data;

private:
    std::shared_ptr<const Data> d_;
};
