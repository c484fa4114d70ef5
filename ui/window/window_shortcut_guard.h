#pragma once

// The window's shortcuts belong to the whole window. Text boxes claim some keys for
// themselves before shortcuts are looked up (Ctrl+C to copy, Ctrl+E for the end of the
// line); installed on a text box, this guard takes those claims back for the window's
// shortcuts.

#include <QKeySequence>
#include <QList>
#include <QObject>

namespace zarventa {

class WindowShortcutGuard final : public QObject {
  public:
    WindowShortcutGuard(QList<QKeySequence> shortcuts, QObject* parent);

    void Guard(QObject* textBox);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QList<QKeySequence> shortcuts_;
};

}  // namespace zarventa
