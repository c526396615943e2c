// The progress dialog of a plate solve: what the solver does, the seconds
// gone of the time limit, and a Cancel button that ends the solver at once.
#pragma once

#include "imaging/platesolver.h"

#include <QElapsedTimer>
#include <QProgressDialog>

class SolveProgress : public QProgressDialog {
    Q_OBJECT
public:
    SolveProgress(const QString& frameName, int timeLimitSeconds, QWidget* parent);

    // The monitor handed to the solver: updates the dialog, keeps the window
    // painted and answers false once Cancel was pressed.
    SolveMonitor monitor();

private:
    QString frameName_;
    QElapsedTimer clock_;
};
