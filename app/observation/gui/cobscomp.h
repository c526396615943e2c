// The COBS comparison dialog: the own observation beside the COBS
// observations of the same comet from 30 days before to 30 days after, with
// the fitted light curve, magnitudes above and coma diameters below.
#pragma once

#include "observation/cobscompare.h"

#include <QDialog>
#include <QString>

class CompCanavas;
class QPushButton;
class QToolBar;

class COBSComp : public QDialog {
    Q_OBJECT
public:
    // Runs the comparison (catalogue lookup, download, fit) at once; when it
    // stops (its message has been shown) the dialog is not ready and is not
    // to be shown.
    COBSComp(const QString& destig, const QString& output, QWidget* parent = nullptr);
    // Builds the dialog from a finished comparison (no lookup, no download).
    COBSComp(const CobsPlot& plot, QWidget* parent = nullptr);

    bool ready() const { return ready_; }

    CompCanavas* canvas = nullptr;
    QToolBar* toolbar = nullptr;
    QPushButton* closeButton = nullptr;

private:
    void build(const CobsPlot& plot);

    bool ready_ = false;
};
