// The analysis rows of one comet: every observation of its local file with
// the comet's distances and phase angle at the time of observation, the
// perihelion table of its returns, and the lists of returns, observers and
// observation kinds the user enables. No widgets here.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

class comet;

// One observation ready for the light curve.
struct AnalysisRow {
    double jd = 0.0; // Julian Date of the observation (date with day fraction)
    double days = 0.0; // jd minus the JD of the nearest perihelion
    double r = 0.0; // heliocentric distance, AU
    double logr = 0.0; // log10(r)
    QString ret; // return label: the year of the nearest perihelion
    QString kind; // "vis", "ccd", "mpct" or "mpcn"
    QString observer; // observer code as in the record (may be padded)
    double mag = 0.0; // magnitude; corrected copies are made by the filter
    double dist = 0.0; // geocentric distance, AU
    double phase = 0.0; // phase angle Sun-comet-Earth, degrees
    QString uncsign; // ":" for an uncertain observation
    QString negsign; // "[" for a negative observation
};
using AnalysisRows = QList<AnalysisRow>;

// One perihelion of the comet: its Julian Date, return label and element
// line. The table lists them oldest first.
struct PerihelionEntry {
    double jd = 0.0;
    QString label;
    QString elements;
};
using PerihelionTable = QList<PerihelionEntry>;

// A return of the comet as the user enables it: flag 0 or 1 and a colour
// name of Colorlist() (empty while disabled).
struct ReturnEntry {
    QString label;
    int enabled = 0;
    QString color;
    bool operator==(const ReturnEntry&) const = default;
};
using ReturnList = QList<ReturnEntry>;

// Observer code and enabled flag (the form `exclude` works on).
using ObserverList = QList<QPair<QString, int>>;

// An observation kind, its flag and its marker text ("o,circle").
struct KindEntry {
    QString kind;
    int enabled = 1;
    QString marker;
    bool operator==(const KindEntry&) const = default;
};
using KindList = QList<KindEntry>;

// ("ccd", 1, "o,circle"), ("vis", 1, "s,square"), ("mpct", 1,
// "v,triangle_down"), ("mpcn", 1, "^,triangle_up").
KindList InitialKinds();

// The marker letter of a marker text: the part before the comma ("o").
QString MarkerLetter(const QString& marker);

// A light-curve formula m = H0 + 5 log(dist) + 2.5 n log(r), valid from
// `from` to `to` days from perihelion (open ends -9999 and 9999). Style "-"
// stored, "--" additional, ":" the survival limit.
struct Formula {
    double h0 = 0.0;
    double n = 0.0;
    double from = -9999.0;
    double to = 9999.0;
    QString style = QStringLiteral("-");
};
using FormulaList = QList<Formula>;

// Indices of the analysis settings vector.
enum SettingIndex {
    kExcludeUncertain = 0,
    kExcludeNegative = 1,
    kBorderFilter = 2,
    kBorderBand = 3,
    kAsymmetry = 4,
    kPersonal = 5,
    kPhaseCorrection = 6,
    kForwardScattering = 7,
    kDustToGas = 8,
    kFixedSlope = 9,
    kSlopeValue = 10,
    kBortle = 11,
    kObserverOffsets = 12,
    kOffsetMinimum = 13,
    kSettingCount = 14
};
using AnalysisSettings = QList<double>;

// (0, 0, 0, 1.0, 0, 0, 0, 0, 1.0, 0, 4.0, 0, 0, 10).
AnalysisSettings InitialSettings();

// The result of building the rows.
struct SortResult {
    AnalysisRows rows;
    PerihelionTable perihelions;
    ObserverList observers;
    ReturnList returns;
    int dropped = 0; // lines whose date or position could not be used
};

// Builds the rows from the lines of the local observation file. Each line
// is decoded as an ICQ record; its date must be a calendar date (month
// 1-12, day within the month); its nearest perihelion (the earlier on a
// tie) gives the return label, the days from T and the element line with
// which the comet's position is computed at the observation. Lines that are
// no record are skipped; lines whose date or position cannot be used are
// dropped, counted in `dropped` and reported in one console line.
// An empty return list is first filled with every perihelion (flag 0, no
// colour). With `newData` the return list becomes one enabled entry per
// label that has rows, in order of first appearance, coloured from the end
// of Colorlist() (cycling when there are more labels than colours);
// otherwise it is kept up to date with updItems. The observer list is kept
// up to date with updObs.
SortResult sort(const QStringList& lines, const comet& entry, bool newData,
    const ObserverList& observers, const ReturnList& returns);

// What `sort` takes of the lines and the comet alone, before the return and
// observer lists are brought up to date: the rows, the perihelion table,
// the return labels and observer codes in order of first appearance, and
// the count of dropped lines. A redraw of unchanged lines reuses it.
struct DecodedLines {
    AnalysisRows rows;
    PerihelionTable perihelions;
    QStringList labels;
    QStringList codes;
    int dropped = 0;
};
DecodedLines DecodeLines(const QStringList& lines, const comet& entry);

// `sort` from decoded lines: reports the dropped lines and brings the lists
// up to date.
SortResult SortDecoded(const DecodedLines& decoded, bool newData, const ObserverList& observers,
    const ReturnList& returns);

// The return list brought up to date with the labels present: entries of
// absent labels removed, present labels without an entry appended enabled
// with the last colour of `colors` that no remaining entry uses (when none
// is free, colours cycle from the end again). Entries that stay keep their
// flags and colours.
ReturnList updItems(
    const ReturnList& returns, const QStringList& present, const QStringList& colors);

// The observer list brought up to date the same way (new codes enabled).
ObserverList updObs(const ObserverList& observers, const QStringList& present);

// The colour of the i-th return (0-based) counted from the end of `colors`,
// cycling when i runs past the list.
QString ColorFromEnd(const QStringList& colors, int i);

// The formula list of the comet's stored formula texts
// "designation,H0,n,from,to" ("inf" from-day -9999, to-day 9999), style "-".
// A text that cannot be read is skipped with a console line.
FormulaList magparams(const QStringList& texts);

// The Julian Date of a date text "YYYY/MM/DD.dd" when it is a calendar date
// (month 1-12, whole day 1 to the month's length); nothing otherwise.
std::optional<double> CalendarJday(const QString& date);
