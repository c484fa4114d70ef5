#pragma once

#include <QLabel>

namespace zarventa {

// A label that tells when it is double-clicked.
class DoubleClickLabel final : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

  signals:
    void doubleClicked();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace zarventa
