/*
 * Watches the text boxes it is installed on. When a ShortcutOverride brings a key held in
 * shortcuts_, it swallows the event unaccepted, so the box never claims the key and the window's
 * shortcut fires instead.
 */
#include "ui/window_shortcut_guard.h"

#include <QKeyEvent>
#include <utility>

namespace zarventa {

WindowShortcutGuard::WindowShortcutGuard(QList<QKeySequence> shortcuts, QObject* parent)
    : QObject(parent), shortcuts_(std::move(shortcuts)) {}

void WindowShortcutGuard::Guard(QObject* textBox) {
    textBox->installEventFilter(this);
}

bool WindowShortcutGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A one-key sequence, so only single-key shortcuts can ever match.
        const QKeySequence pressed(key->keyCombination());
        if (shortcuts_.contains(pressed)) {
            // Left unaccepted, the key goes to the shortcut instead of the box.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace zarventa
