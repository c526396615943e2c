// Clicks and pictures for widget tests (header only: the widget test
// programs bring Qt Widgets, Qt Test and QCustomPlot).
#pragma once

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <qcustomplot.h>

// Clicks the button of `modal` labelled `text`; a dialog without it is
// rejected, so that a test never waits on it.
inline void ClickButton(QWidget* modal, const QString& text)
{
    for (QPushButton* b : modal->findChildren<QPushButton*>())
        if (b->text() == text) {
            b->click();
            return;
        }
    if (auto* d = qobject_cast<QDialog*>(modal))
        d->reject();
}

// A right mouse button click on `canvas` at plot coordinates (x, y), on the
// screen pixel nearest to them.
inline void RightClickAt(QCustomPlot* canvas, double x, double y, Qt::KeyboardModifiers mods = {})
{
    const QPoint p(qRound(canvas->xAxis->coordToPixel(x)), qRound(canvas->yAxis->coordToPixel(y)));
    QTest::mouseClick(canvas, Qt::RightButton, mods, p);
}

// Shows `w` at `width` x `height`; whether it got on the screen.
inline bool ShowExposed(QWidget& w, int width, int height)
{
    w.resize(width, height);
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

// Pictures of windows for looking at: saved as `name` (a relative path such
// as "ccd/output.png") under the folder named by OLVEK_TEST_SHOTS, which is
// created when missing. Without the variable nothing is written. A test never
// depends on the picture being saved.
inline void SaveShot(QWidget& w, const QString& name)
{
    const QString root = qEnvironmentVariable("OLVEK_TEST_SHOTS");
    if (root.isEmpty())
        return;
    const QString path = QDir(root).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    w.grab().save(path);
}
