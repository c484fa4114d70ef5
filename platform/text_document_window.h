#pragma once

// A read-only window that shows a plain-text document, for when no other program can.

#include <QString>
#include <optional>

class QWidget;

namespace zarventa {

struct TextDocumentResult {
    std::optional<QString> text;
    // When there is no text: why, starting in lower case without a full stop.
    QString error;
};

// The largest document that the window shows; the help documents are a few kilobytes.
inline constexpr qint64 kLargestTextDocumentBytes = qint64{8} << 20;

// Reads the whole document as UTF-8 (a byte that is not UTF-8 shows as a replacement
// character).
TextDocumentResult ReadTextDocument(const QString& path);

// Opens a window titled `title` that shows `text`, which can be selected and copied but
// not changed. It belongs to `parent` (closing with it) and deletes itself when closed.
QWidget* OpenTextDocumentWindow(QWidget* parent, const QString& title, const QString& text);

}  // namespace zarventa
