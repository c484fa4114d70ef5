#pragma once

// The picture view: the main window's view of the picture document, the carrier at its
// own size, painted straight from the carrier's memory.

#include <QWidget>

#include "codec/carrier_image.h"

namespace zarventa {

class PictureDocument;

class PictureView final : public QWidget {
    Q_OBJECT

  public:
    static constexpr QSize kDesignedSize{400, 300};

    // The picture before any is opened: the designed size filled with the window colour
    // of `palette`.
    static CarrierImage BlankCarrier(const QPalette& palette);

    // Shows `picture`, which outlives the view, and takes its picture's size.
    PictureView(const PictureDocument& picture, QWidget* parent);

  signals:
    void doubleClicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Enter shows the picture window, as a double-click does; typing gets a
    // sign that it went nowhere.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void TakePictureSize();

    const PictureDocument& picture_;
};

}  // namespace zarventa
