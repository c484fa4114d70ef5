#pragma once

#include <QPlainTextEdit>

class QKeyEvent;
class QMimeData;

namespace zarventa {

// The message box, rtbMsg: a plain-text box that pastes only text.
//
// Works around a fault of Qt 6.4 (QWidgetTextControl::insertFromMimeData reads the
// first of the data's formats without checking that there is one): pasting from a
// clipboard or primary selection that nobody owns, which hands out data without a
// single format, crashes the program. Every paste (Ctrl+V, Shift+Insert, the context
// menu, the middle button) and every drop comes through the two functions below, so
// data without text stops here. Once Qt is newer, this class can go.
class MessageBox final : public QPlainTextEdit {
    Q_OBJECT

  public:
    using QPlainTextEdit::QPlainTextEdit;

  protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    // A long line is held in pieces (message_box_pieces.h): a copy leaves their breaks
    // out, and keys act as though they were not there.
    QMimeData* createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace zarventa
