#pragma once

// The picture view: shows the carrier, the image whose pixels the commands read and
// write.

#include <QWidget>

#include "codec/carrier_image.h"

namespace zarventa {

class PictureView final : public QWidget {
    Q_OBJECT

  public:
    static constexpr QSize kDesignedSize{400, 300};

    // Holds an image of the designed size filled with the window colour.
    explicit PictureView(QWidget* parent);

    CarrierImage& Image() { return image_; }
    const CarrierImage& Image() const { return image_; }
    // Takes `image` as the carrier; the view takes its size.
    void Load(CarrierImage image);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    CarrierImage image_;
};

}  // namespace zarventa
