/*
 * Watches the text boxes it is installed on. When a ShortcutOverride carries a key among the
 * window's shortcuts, it swallows the event unaccepted, so the box cannot claim the key and the
 * window's shortcut fires.
 */
#include "ui/window/window_shortcut_guard.h"

#include <QKeyEvent>
#include <utility>

namespace zarventa {

WindowShortcutGuard::WindowShortcutGuard(QList<QKeySequence> shortcuts, QObject* parent)
    : QObject(parent), shortcuts_(std::move(shortcuts)) {}

void WindowShortcutGuard::Guard(QObject* textBox) {
    textBox->installEventFilter(this);
}

bool WindowShortcutGuard::eventFilter(QObject* watched, QEvent* event) {
    const auto* key =
        event->type() == QEvent::ShortcutOverride ? dynamic_cast<QKeyEvent*>(event) : nullptr;
    // Only single keys can match, as the pressed combination makes a one-key sequence.
    if (key != nullptr && shortcuts_.contains(QKeySequence(key->keyCombination()))) {
        // Left unaccepted, the key goes to the shortcut instead of the box.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace zarventa
