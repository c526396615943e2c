// The main window's size and position, kept from one start to the next.
#include "gui/mainwindow.h"

#include "shell/windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdio>

void MainWindow::placeWindow()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
    const WindowPlacement placement = PlaceWindow(ReadWindowPlacement(), available);
    resize(placement.size);
    move(placement.pos);
    if (placement.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::savePlacement()
{
    WindowPlacement placement { pos(), size(), isMaximized() };
    if (placement.maximized) {
        // The size and position to return to from the maximized state.
        const QPoint frame = geometry().topLeft() - pos();
        placement.pos = normalGeometry().topLeft() - frame;
        placement.size = normalGeometry().size();
    }
    QString error;
    if (!WriteWindowPlacement(placement, &error))
        std::printf("%s not written: %s\n", kWindowPath, qUtf8Printable(error));
}
