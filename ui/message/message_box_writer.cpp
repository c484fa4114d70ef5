#include "ui/message/message_box_writer.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace zarventa {
namespace {

// The whole text of `document` replaced by `text` as one edit.
void ReplaceAsOneEdit(QTextDocument& document, const QString& text) {
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    if (text.isEmpty()) {
        cursor.removeSelectedText();
    } else {
        cursor.insertText(text);
    }
    cursor.endEditBlock();
}

}  // namespace

MessageBoxWriter::MessageBoxWriter(QPlainTextEdit& box)
    : box_(box), userDocument_(NewDocument()), runDocument_(NewDocument()) {
    box_.setDocument(userDocument_);
}

QTextDocument* MessageBoxWriter::NewDocument() {
    // Children of the box itself, not of its text control, which deletes its own documents
    // when another one is shown.
    auto* document = new QTextDocument(&box_);
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    document->setDefaultFont(box_.font());
    document->setDocumentMargin(box_.document()->documentMargin());
    return document;
}

void MessageBoxWriter::Write(const QString& text) {
    if (running_) {
        // Nobody undoes what a run shows on its way: the quickest write will do.
        box_.setPlainText(text);
        return;
    }
    ReplaceAsOneEdit(*userDocument_, text);
    // As when a box's whole text is set, the caret stands at the start.
    box_.moveCursor(QTextCursor::Start);
}

void MessageBoxWriter::BeginRun() {
    if (running_) {
        return;
    }
    runDocument_->setDefaultFont(box_.font());
    runDocument_->setPlainText(userDocument_->toRawText());
    const QTextCursor shown = box_.textCursor();
    const int anchor = shown.anchor();
    const int position = shown.position();
    box_.setDocument(runDocument_);
    QTextCursor cursor(runDocument_);
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    box_.setTextCursor(cursor);
    running_ = true;
}

void MessageBoxWriter::EndRun() {
    if (!running_) {
        return;
    }
    running_ = false;
    const QTextCursor shown = box_.textCursor();
    const int anchor = shown.anchor();
    const int position = shown.position();
    const QString text = runDocument_->toRawText();
    box_.setDocument(userDocument_);
    if (userDocument_->toRawText() != text) {
        ReplaceAsOneEdit(*userDocument_, text);
    }
    runDocument_->clear();
    QTextCursor cursor(userDocument_);
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    box_.setTextCursor(cursor);
}

}  // namespace zarventa
