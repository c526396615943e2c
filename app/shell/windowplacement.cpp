/*
 * Decides where the main window opens and carries its placement from one run to the next. What
 * ReadWindowPlacement finds, or nothing, goes into PlaceWindow, which fits it to the present
 * desktop; WriteWindowPlacement stores the fields in the order the reader expects. Sizes exclude
 * the frame while positions include it, so the fitting adds the frame allowance.
 */
#include "shell/windowplacement.h"

#include "common/textfile.h"

#include <QStringList>
#include <algorithm>

namespace {

constexpr int kDefaultWidth = 1300;
constexpr int kDefaultHeight = 690;
// Room for the window frame the desktop adds around the inside.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 40;

} // namespace

QSize DefaultWindowSize(const QRect& available)
{
    // An area of 1366 x 728 gives 1300 x 688. The outer max keeps the size positive on a tiny
    // area.
    return { std::max(1, std::min(kDefaultWidth, available.width() - kFrameWidth)),
        std::max(1, std::min(kDefaultHeight, available.height() - kFrameHeight)) };
}

WindowPlacement PlaceWindow(const std::optional<WindowPlacement>& saved, const QRect& available)
{
    WindowPlacement out;
    if (!saved || !saved->size.isValid() || saved->size.isEmpty()) {
        out.size = DefaultWindowSize(available);
        // Centres the frame, not the inside: (1366 - 1300 - 16) / 2 = 25 pixels on the left.
        out.pos = available.topLeft()
            + QPoint((available.width() - out.size.width() - kFrameWidth) / 2,
                (available.height() - out.size.height() - kFrameHeight) / 2);
        // The offset is negative when the frame is larger than the area.
        out.pos.setX(std::max(out.pos.x(), available.left()));
        out.pos.setY(std::max(out.pos.y(), available.top()));
        return out;
    }
    out = *saved;
    out.size = out.size.boundedTo(
        QSize(available.width() - kFrameWidth, available.height() - kFrameHeight)
            .expandedTo({ 1, 1 }));
    // The whole frame inside the area: move it in from the right and the
    // bottom first, then from the left and the top.
    const int right = available.right() + 1 - (out.size.width() + kFrameWidth);
    // QRect::bottom() is top + height - 1, hence the added 1, as with right() above.
    const int bottom = available.bottom() + 1 - (out.size.height() + kFrameHeight);
    // The max is applied last, so a frame too large for the area keeps its top left corner
    // visible.
    out.pos.setX(std::max(available.left(), std::min(out.pos.x(), right)));
    out.pos.setY(std::max(available.top(), std::min(out.pos.y(), bottom)));
    return out;
}

std::optional<WindowPlacement> ReadWindowPlacement()
{
    const auto text = readTextFile(QString::fromLatin1(kWindowPath));
    if (!text)
        return std::nullopt;
    const QStringList fields = text->trimmed().split(u';');
    if (fields.size() != 5)
        return std::nullopt;
    int v[5];
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        v[i] = fields[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // One bad value rejects the whole line, and PlaceWindow then uses the default size.
    if (v[2] <= 0 || v[3] <= 0 || (v[4] != 0 && v[4] != 1))
        return std::nullopt;
    return WindowPlacement { QPoint(v[0], v[1]), QSize(v[2], v[3]), v[4] == 1 };
}

bool WriteWindowPlacement(const WindowPlacement& placement, QString* error)
{
    const QString line = QStringLiteral("%1;%2;%3;%4;%5\n")
                             .arg(placement.pos.x())
                             .arg(placement.pos.y())
                             .arg(placement.size.width())
                             .arg(placement.size.height())
                             .arg(placement.maximized ? 1 : 0);
    return writeTextAtomic(QString::fromLatin1(kWindowPath), line, error);
}
