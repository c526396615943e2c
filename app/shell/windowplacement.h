// Where the main window opens: the size and position it had when the
// program last ended, kept in ./config-files/window.dat, or a default size
// that shows every workspace whole on a 1366 x 768 screen.
//
// File format: one line "x;y;width;height;maximized" (pixels of the desktop,
// the position of the window's frame, the size of its inside; maximized 0 or
// 1), rewritten whole at every end of the program.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

inline const char* kWindowPath = "./config-files/window.dat";

struct WindowPlacement {
    QPoint pos; // the frame's top left corner
    QSize size; // the inside of the window
    bool maximized = false;
    bool operator==(const WindowPlacement&) const = default;
};

// The inside size the window opens at without a saved placement: 1300 x 690
// (every workspace fits, room left for a title bar and a panel on a
// 1366 x 768 screen), less on a smaller `available` desktop area.
QSize DefaultWindowSize(const QRect& available);

// The placement to open at on the desktop area `available`: the saved one,
// shrunk to the area when larger and moved so that its frame lies inside the
// area; without a saved placement the default size, centred.
WindowPlacement PlaceWindow(const std::optional<WindowPlacement>& saved, const QRect& available);

// The placement of window.dat; nothing when the file is missing or its line
// does not hold five numbers with a positive size.
std::optional<WindowPlacement> ReadWindowPlacement();

// Rewrites window.dat atomically. Returns false (and the reason in `error`)
// when it could not be written.
bool WriteWindowPlacement(const WindowPlacement& placement, QString* error = nullptr);
