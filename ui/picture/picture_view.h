#pragma once

// The picture view: shows the carrier, the image whose pixels the commands read and
// write, and keeps what they changed in it since it was last opened or saved.

#include <QWidget>

#include "codec/carrier_image.h"
#include "ui/picture/picture_changes.h"

namespace zarventa {

class PictureView final : public QWidget {
    Q_OBJECT

  public:
    static constexpr QSize kDesignedSize{400, 300};

    // Holds an image of the designed size filled with the window colour.
    explicit PictureView(QWidget* parent);

    CarrierImage& Image() { return image_; }
    const CarrierImage& Image() const { return image_; }
    // Takes `image` as the carrier, and as the reference for what changes; the view
    // takes its size.
    void Load(CarrierImage image);

    const PictureChanges& Changes() const { return changes_; }
    // Pixel `index` is about to be written.
    void BeforeWrite(std::size_t index) { changes_.BeforeWrite(image_, index); }
    // The picture as it is now becomes the reference (it has been saved).
    void ForgetChanges();
    // Whether the picture differs from the reference.
    bool HasChanges() const { return changes_.Any(image_); }
    // Gives every changed pixel its colour in the reference back.
    void RevertChanges();
    // Paints the pixels anew, and tells those who show them; `settled` when a run has
    // reached a point worth showing in full (its end, a dialog), not one of its yields.
    void Refresh(bool settled);

  signals:
    void doubleClicked();
    // Another picture was loaded.
    void pictureReplaced();
    // Pixels, or the reference for what changed, may have changed. While a run goes on,
    // `settled` is false: figures over every changed pixel can wait for the next paint.
    void pictureUpdated(bool settled);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Enter shows the picture window, as a double-click does; typing gets a
    // sign that it went nowhere.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    CarrierImage image_;
    PictureChanges changes_;
};

}  // namespace zarventa
