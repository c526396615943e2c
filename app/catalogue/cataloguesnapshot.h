// The four catalogue files read once, for actions that look up many comets
// in a row (the planner's tables): the lines of each file grouped by the
// designation their name field gives, so that a lookup no longer scans the
// files. comet::LoadComet(destig, snapshot) chooses exactly what
// comet::LoadComet(destig) chooses from the files themselves.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class CatalogueSnapshot {
public:
    // Reads Elements.txt, CustomElements.dat, CometData.dat and MagParams.dat
    // of ./config-files/; a missing file has no lines.
    static CatalogueSnapshot Read();

    // Every line of Elements.txt in file order, line ends removed.
    const QStringList& elementLines() const { return elementLines_; }

    // The lines whose name field gives `destig` (as MatchingLines finds
    // them), in file order, line ends removed.
    QStringList elements(const QString& destig) const { return elements_.value(destig); }
    QStringList custom(const QString& destig) const { return custom_.value(destig); }
    QStringList cometData(const QString& destig) const { return cometData_.value(destig); }
    // The MagParams.dat lines whose first field is `destig`, in file order.
    QStringList magParams(const QString& destig) const { return magParams_.value(destig); }

private:
    QStringList elementLines_;
    QHash<QString, QStringList> elements_;
    QHash<QString, QStringList> custom_;
    QHash<QString, QStringList> cometData_;
    QHash<QString, QStringList> magParams_;
};
