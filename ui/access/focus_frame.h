#pragma once

// The focus of a widget that paints a picture, which the style does not frame: a frame
// three pixels wide inside `area`'s edge, in two colours, so that it stands out on any
// picture.

class QPainter;
class QPalette;
class QRect;

namespace zarventa {

void PaintFocusFrame(QPainter& painter, const QRect& area, const QPalette& palette);

}  // namespace zarventa
