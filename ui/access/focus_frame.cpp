/*
 * Draws a two-colour focus frame just inside a rectangle, leaving the painter as it found it.
 */
#include "ui/access/focus_frame.h"

#include <QPainter>
#include <QPalette>
#include <QPen>

namespace zarventa {

void PaintFocusFrame(QPainter& painter, const QRect& area, const QPalette& palette) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette.color(QPalette::Highlight), 2));
    painter.drawRect(QRectF(area).adjusted(1, 1, -1, -1));
    painter.setPen(QPen(palette.color(QPalette::HighlightedText), 1));
    // The 2-pixel pen centred 1 pixel in covers pixels 0 to 2, and the 1-pixel pen at 2.5 covers 2
    // to 3.
    painter.drawRect(QRectF(area).adjusted(2.5, 2.5, -2.5, -2.5));
    painter.restore();
}

}  // namespace zarventa
