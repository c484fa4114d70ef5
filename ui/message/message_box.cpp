#include "ui/message/message_box.h"

#include <QMimeData>

namespace zarventa {
namespace {

bool HoldsText(const QMimeData* source) {
    return source != nullptr && !source->formats().isEmpty() && source->hasText();
}

}  // namespace

bool MessageBox::canInsertFromMimeData(const QMimeData* source) const {
    return HoldsText(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void MessageBox::insertFromMimeData(const QMimeData* source) {
    if (HoldsText(source)) {
        QPlainTextEdit::insertFromMimeData(source);
    }
}

}  // namespace zarventa
