// The user's own element lines, ./config-files/CustomElements.dat: the line
// layout the add-comet dialog writes, and reading, saving and deleting lines
// by full name.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The ten texts of the add-comet form. Dates are year/month/day texts (the
// day may have decimals); the angles are in degrees.
struct CometForm {
    QString fullName;
    QString perihelion;
    QString epoch;
    QString q;
    QString peri;
    QString e;
    QString node;
    QString incl;
    QString h0;
    QString n;
};

// The custom element line of a form, without line end:
// 14 blanks, "{:4d} {:02d} {:07.4f}" perihelion, q "{:10.7f}", e "{:9.7f}",
// the three angles "{:9.5f}", the epoch "{:4d}{:02d}{:02d}" (day truncated),
// two blanks, H0 and n "{:4.1f}", two blanks, the full name (blanks at its
// ends removed). nullopt with a readable reason in `error` when a field is
// empty, does not convert, is impossible (month 13, q of 0) or does not fit
// its columns.
std::optional<QString> BuildCustomLine(const CometForm& form, QString* error);

// The form texts of a stored line (shortest number forms, ".0" for whole
// values; the perihelion as year/month/day, the epoch as year/month/day);
// nullopt when the line breaks the reading rules.
std::optional<CometForm> FormFromLine(const QString& line);

// The name field of every line of CustomElements.dat, in file order.
QStringList CustomCometNames();

// The stored line chosen in the list of custom comets: the last line whose
// name field equals `entry`, else the last one whose name field begins with
// it; nullopt when none does.
std::optional<QString> FindCustomLine(const QString& entry);

// The number of lines of CustomElements.dat whose name field gives the
// designation `destig`.
int CustomLinesOfDesignation(const QString& destig);

// Rewrites CustomElements.dat with every line whose name field differs from
// the name of `line`, then `line` and a line feed. False with the reason in
// `error` when the file could not be written (it is then unchanged).
bool SaveCustomLine(const QString& line, QString* error);

// Rewrites CustomElements.dat without every line whose name field begins with
// `fullName`; returns how many were removed, or -1 (reason in `error`) when
// the file could not be written. An empty name removes nothing.
int DeleteCustomComets(const QString& fullName, QString* error);
