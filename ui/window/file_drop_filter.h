#pragma once

// Drops that carry links to files, wherever they land on the widgets it watches, text
// boxes included: they go to one handler instead of being inserted as text. Drops
// without links are left to the widget (a text box inserts their text). While drops are
// refused (a command runs), a drag with links is not accepted anywhere.

#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>

class QWidget;

namespace zarventa {

class FileDropFilter final : public QObject {
  public:
    FileDropFilter(std::function<bool()> refused, std::function<void(const QList<QUrl>&)> dropped,
                   QObject* parent);

    // Takes drops with links on `widget`, which accepts drops from now on.
    void Watch(QWidget* widget);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<bool()> refused_;
    std::function<void(const QList<QUrl>&)> dropped_;
};

}  // namespace zarventa
