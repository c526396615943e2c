// A comet with every element set the catalogue files know for it, and the
// choice of the set that belongs to a date.
#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class CatalogueSnapshot;
struct CatalogueLine;
struct ElementFields;

// H0 and the slope n of a catalogue line.
struct MagPair {
    double h0 = 0.0;
    double n = 0.0;
};

// The choice for a date as positions in a comet's lists: the perihelion
// key (perihelions[set]) nearest to the date and the MagParams.dat entry
// (magparams[param]) whose range holds it, with that entry's H0 and n.
struct SetChoice {
    qsizetype set = -1; // -1: no set can be used
    double days = 0.0; // days from perihelion, negative before it
    qsizetype param = -1; // -1: no entry holds the date
    double h0 = 0.0;
    double n = 0.0;
};

// The element set chosen for a date.
struct FoundElements {
    QString elements; // element text, ready for ephem::readdb
    double days = 0.0; // days from perihelion, negative before it
    QString perihelion; // perihelion key of the set ("2017/04/12.9563")
};

class comet {
public:
    QString typ = QStringLiteral("C"); // "P" periodic/defunct, "I", "A", "C"
    QString destig; // the designation it was loaded for
    QString name; // name field of the supplying line
    QMap<QString, QString> elements; // perihelion key -> element text
    QStringList perihelions; // keys of elements, oldest first
    QStringList magparams; // MagParams.dat lines of the comet

    // Gathers every element set of `destig` from CometData.dat (periodic
    // comets only), CustomElements.dat and Elements.txt, and its photometric
    // parameters from MagParams.dat (or one default entry from the catalogue
    // line's H0 and n). Matching lines that break the reading rules are
    // skipped with a console line.
    void LoadComet(const QString& destig);
    // The same choice from catalogue files read once beforehand (the
    // snapshot keeps each comet's choice: the lines are gone through once).
    void LoadComet(const QString& destig, const CatalogueSnapshot& catalogue);
    // The choice of LoadComet(destig, catalogue) made from the snapshot's
    // lines, the lines that break the reading rules listed in `skipped`
    // instead of reported.
    void ChooseFrom(
        const QString& destig, const CatalogueSnapshot& catalogue, QStringList& skipped);

    // Stores the element set of a catalogue line under its perihelion key
    // (replacing a set with the same key) and returns its H0 and n; nullopt,
    // storing nothing, when the line breaks the reading rules.
    std::optional<MagPair> ReadMPCline(const QString& line);

    // The element set whose perihelion is nearest to the date text
    // ("2012/04/03.25", padded forms accepted), with the MagParams.dat range
    // that holds the date (0.2-day margin, last match wins) written into
    // characters 90-101. Of two sets equally near, the earlier perihelion.
    // An empty result (empty element text) when no set can be used; throws
    // InputError when the date text cannot be read.
    FoundElements FindElements(const QString& date) const;
    // The same for the moment the date text gives (timecvt); an invalid
    // moment gives the empty result.
    FoundElements FindElements(const QDateTime& at) const;
    // The choice for each of several moments (each perihelion key is
    // converted once).
    QList<FoundElements> FindElements(const QList<QDateTime>& moments) const;
    // The same choices as positions in perihelions and magparams, each
    // MagParams.dat entry read once for all the moments.
    QList<SetChoice> ChooseSets(const QList<QDateTime>& moments) const;
    // The element text of a choice, as FindElements gives it.
    QString ChosenText(const SetChoice& choice) const;

    // What ChooseSets reads of perihelions and magparams: the seconds of
    // each perihelion key and the entries that can be read. Made when the
    // comet is loaded, kept with copies of both lists (so a change of
    // either, which detaches it, is seen and the lists are read anew).
    struct Prepared;

private:
    std::shared_ptr<const Prepared> prepared_;
    // The reading of the current lists.
    static std::shared_ptr<const Prepared> prepare(
        const QStringList& perihelions, const QStringList& magparams);
    // Stores the element text of a line read by the reading rules; its H0
    // and n.
    MagPair keep(const QString& text, const ElementFields& fields);
    // The element choice of both LoadComet forms, from the matching lines of
    // each file (cometData is used for periodic comets only) and the
    // comet's MagParams.dat lines.
    // Lines that break the rules are listed in `skipped`.
    void choose(const QString& destig, const QList<CatalogueLine>& cometData,
        const QList<CatalogueLine>& custom, const QList<CatalogueLine>& elementsTxt,
        const QStringList& params, QStringList& skipped);
};

// The console line for a catalogue line of `destig` that breaks the reading
// rules: "skipped element line of <destig> that cannot be read: <line>".
void ReportSkippedLine(const QString& destig, const QString& line);

// The element text with H0 and n written over characters 90-101 as
// "{:6.2f} {:5.2f} " (13 characters; the name moves one character right).
QString WithMagParams(const QString& elementText, double h0, double n);
