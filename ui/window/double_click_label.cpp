/*
 * Emits doubleClicked for a left-button double click, then lets QLabel handle the event as usual.
 */
#include "ui/window/double_click_label.h"

#include <QMouseEvent>

namespace zarventa {

void DoubleClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
    QLabel::mouseDoubleClickEvent(event);
}

}  // namespace zarventa
