/*
 * Catches drag-and-drop events that carry links on the widgets it watches. While the refusal
 * callback says no, a drag with links is ignored. Otherwise it is accepted, and on the final Drop
 * its links go to the handler. Events without links fall through to the widget's own handling.
 */
#include "ui/window/file_drop_filter.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>
#include <utility>

namespace zarventa {

FileDropFilter::FileDropFilter(std::function<bool()> refused,
                               std::function<void(const QList<QUrl>&)> dropped, QObject* parent)
    : QObject(parent), refused_(std::move(refused)), dropped_(std::move(dropped)) {}

void FileDropFilter::Watch(QWidget* widget) {
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return QObject::eventFilter(watched, event);
    }
    // QDragEnterEvent and QDragMoveEvent are QDropEvents.
    auto* drop = dynamic_cast<QDropEvent*>(event);
    const QMimeData* data = drop != nullptr ? drop->mimeData() : nullptr;
    if (data == nullptr || !data->hasUrls()) {
        return QObject::eventFilter(watched, event);
    }
    // Returning true even when refused keeps the widget from taking the links as text.
    if (refused_()) {
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    // DragEnter and DragMove are accepted too, so the drag may land here; only Drop calls the
    // handler.
    if (type == QEvent::Drop) {
        // The links are copied: the drop's data ends with the event.
        dropped_(data->urls());
    }
    return true;
}

}  // namespace zarventa
