// The status-bar text of the main window for the open workspace and the
// selected equipment.
#pragma once

#include <QString>
#include <QStringList>

struct StatusBarText {
    enum class Action {
        Set, // show `text` (an empty text empties the status bar)
        Keep, // leave the status bar as it is
        Setup, // equipment is missing: warn with `setupMessage`, open the settings
    };
    Action action = Action::Keep;
    QString text;
    QString setupMessage;
    // Fields the arithmetic needed but could not use (empty, not a number,
    // not positive), one readable line each; "?" stands for the value in
    // `text`.
    QStringList problems;
};

// `option` is the class name of the open workspace ("ScrollVisual",
// "ScrollCCD", "ScrollPlanner", "ScrollAnalyzer") or empty when none is open.
// Each record is the whole selected record, or an empty list when nothing is
// selected in its category.
StatusBarText StatusBarFor(const QString& option, const QStringList& location,
    const QStringList& telescope, const QStringList& eyepiece, const QStringList& camera);

// The pieces of the status texts; each returns "?" in place of a number that
// cannot be computed.
// "(f/5)": the whole part of focal length / aperture.
QString FocalRatioText(const QString& focal, const QString& aperture);
// " 1.9\"x 1.9\"": pixel scales in arcseconds, 206.3 * pixel size / focal length.
QString PixelScaleText(const QString& focal, const QString& sizeX, const QString& sizeY);
// " 0.53°x 0.53°": the CCD field in degrees.
QString CcdFieldText(const QString& focal, const QString& sizeX, const QString& sizeY,
    const QString& resX, const QString& resY);

// The status-bar note on the comet element list: while the list shipped with
// the program is in use, "Shipped comet elements of <epoch> (no download
// yet)"; an empty text once a list has been downloaded.
QString ElementsStatusText();
