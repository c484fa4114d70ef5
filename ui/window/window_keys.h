#pragma once

// Keys beside the menus' shortcuts, which the menus do not show: F1 for How To Use and
// Ctrl+Q for Exit, as desktop programs have them, and F8, which moves the message box's
// cursor to the next place that cannot be hidden. And the picture window's keys: the
// main window's shortcuts work there too, Escape and Ctrl+W close it.

#include <QList>
#include <functional>

class QAction;
class QWidget;

namespace zarventa {

struct WindowActions;

// Adds the keys to `window`; returns their actions. `nextMark` moves to the next mark
// and says whether there was one.
QList<QAction*> AddWindowKeys(QWidget& window, const WindowActions& actions,
                              std::function<bool()> nextMark);

// Gives `pictureWindow` the shortcuts of `actions`, once. Escape closes the picture
// window; while `closeRefused` says so (a command runs) it cancels instead, as in the main
// window.
void SharePictureWindowKeys(QWidget& pictureWindow, const QList<QAction*>& actions, QAction& cancel,
                            std::function<bool()> closeRefused);

}  // namespace zarventa
