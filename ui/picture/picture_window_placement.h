#pragma once

// Where the picture window goes and how large it is: beside the main window on the side
// with room, as large as the picture at 100 % but no larger than the free area on that
// side of the screen. A pure function of the rectangles, so that it is tested alone.

#include <QRect>
#include <QSize>

namespace zarventa {

struct WindowPlacement {
    QPoint frameTopLeft;  // where the window's frame goes
    QSize size;           // the window's own size, without the frame
};

struct PlacementRequest {
    QRect available;  // the screen's free area
    QRect mainFrame;  // the main window with its frame
    QSize frame;      // what the window manager's frame adds to a window's size
    QSize wanted;     // the window's size for the picture at 100 %
    QSize smallest;   // the window's least size
};

// The side of the main window where the whole wanted window fits, the right one first;
// else the side with more room, and the window as wide as that room. A window that fits
// neither side at its least size covers as little of the main window as it can.
WindowPlacement PlacePictureWindow(const PlacementRequest& request);

}  // namespace zarventa
