// The Minor Planet Center's object page (path /db_search/show_object): its
// address for a designation and the elements read from it.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The object page of `destig` below the base address `mpcBase`
// ("https://www.minorplanetcenter.net"). The designation is trimmed and
// percent-encoded: "/" as "%2F", a blank as "+", and every character other
// than letters, digits and "-._~" as %XX of its UTF-8 bytes, so no typed
// character can change the query.
QUrl MpcObjectPageUrl(const QString& mpcBase, const QString& destig);

// The elements read from an object page, as written there.
struct MpcObjectPage {
    bool hasHeading = false; // the page holds an "<h3>" heading
    QString fullName; // the heading's text, blanks collapsed
    QString epoch; // "2014/12/09.0" ("-" replaced by "/")
    QString perihelion; // "2013/11/28.74194"
    QString peri;
    QString node;
    QString incl;
    QString e;
    QString q;
    // Labels of the seven elements the page lacks ("Epoch", "q", ...), in
    // form order.
    QStringList missing() const;
};

// Reads an object page. Any text is accepted: a page without the heading or
// the element rows gives an empty result, never a failure.
MpcObjectPage ParseMpcObjectPage(const QString& page);
