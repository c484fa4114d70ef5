/*
 * Works in outer sizes, the window plus its frame, against the free area and the main window's
 * frame, and gives back the inner size.
 */
#include "ui/picture/picture_window_placement.h"

#include <algorithm>

namespace zarventa {
namespace {

// Between the main window and the picture window.
constexpr int kGap = 8;

}  // namespace

WindowPlacement PlacePictureWindow(const PlacementRequest& request) {
    const QRect& available = request.available;
    const QRect& main = request.mainFrame;
    const int roomRight = available.right() - main.right() - kGap;
    const int roomLeft = main.left() - available.left() - kGap;
    const QSize wantedOuter = request.wanted + request.frame;
    // Right wins when the whole window fits there, or when it fits neither side and right has at
    // least as much room. With roomRight 300, roomLeft 500 and an outer width of 600, the window
    // goes left.
    const bool right = roomRight >= wantedOuter.width() ||
                       (roomLeft < wantedOuter.width() && roomRight >= roomLeft);
    const int room = std::max(right ? roomRight : roomLeft, 0);
    const QSize smallestOuter = request.smallest + request.frame;
    const int width = std::clamp(wantedOuter.width(), smallestOuter.width(),
                                 std::max({room, smallestOuter.width()}));
    const int height = std::clamp(wantedOuter.height(), smallestOuter.height(),
                                  std::max(available.height(), smallestOuter.height()));
    // Never wider than the free area, unless the least size itself is wider.
    const QSize outer(std::min(width, std::max(available.width(), smallestOuter.width())), height);
    int x = right ? std::min(main.right() + 1 + kGap, available.right() + 1 - outer.width())
                  : std::max(main.left() - kGap - outer.width(), available.left());
    // Clamped again so that a window wider than the room left of the main window never starts
    // beyond the free area's left edge.
    x = std::max(x, available.left());
    // Follows the main window's top while keeping the bottom on screen; a window taller than the
    // free area starts at its top.
    const int y = std::clamp(main.top(), available.top(),
                             std::max(available.top(), available.bottom() + 1 - outer.height()));
    return {QPoint(x, y), outer - request.frame};
}

}  // namespace zarventa
