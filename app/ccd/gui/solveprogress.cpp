/*
 * Shows the seconds a plate solve has taken against its time limit; the solver drives the dialog
 * by calling the function that monitor() returns.
 */
#include "ccd/gui/solveprogress.h"

#include <QApplication>

SolveProgress::SolveProgress(const QString& frameName, int timeLimitSeconds, QWidget* parent)
    : QProgressDialog(parent)
    , frameName_(frameName)
{
    setWindowTitle(QStringLiteral("Solve"));
    setWindowModality(Qt::ApplicationModal);
    setCancelButtonText(QStringLiteral("Cancel"));
    // A range of 0 to 0 would show a busy bar, so a limit of 0 becomes 1.
    setRange(0, std::max(1, timeLimitSeconds));
    setMinimumDuration(0);
    setAutoClose(false);
    setAutoReset(false);
    setMinimumWidth(480);
    setLabelText(QStringLiteral("Solving %1 with astrometry.net ...").arg(frameName_));
    clock_.start();
    show();
    QApplication::processEvents();
}

SolveMonitor SolveProgress::monitor()
{
    // The function captures this, so the dialog must outlive it.
    return [this](const QString& stage) {
        setValue(std::min(maximum(), int(clock_.elapsed() / 1000)));
        setLabelText(QStringLiteral("Solving %1 with astrometry.net ...\n%2")
                         .arg(frameName_, stage.isEmpty() ? QStringLiteral(" ") : stage));
        // Delivers a waiting Cancel click before wasCanceled() is read.
        QApplication::processEvents();
        return !wasCanceled();
    };
}
