#pragma once

// The picture that the window works on: the carrier, whose pixels the commands read and
// write and Save writes to a file, with what the commands changed in it since it was
// last opened or saved. Every view of the picture (the main window's picture view, the
// picture window, the pixel counter's tooltip) and every helper that reads it (the live
// checks, the file commands, the command host) reads this document; its signals tell
// the views when to show it anew.

#include <QObject>
#include <cstddef>

#include "codec/carrier_image.h"
#include "ui/picture/picture_changes.h"

namespace zarventa {

class PictureDocument final : public QObject {
    Q_OBJECT

  public:
    // Holds `carrier`, which is also the reference for what changes.
    PictureDocument(CarrierImage carrier, QObject* parent);

    CarrierImage& Carrier() { return carrier_; }
    const CarrierImage& Carrier() const { return carrier_; }
    // Takes `carrier` as the picture, and as the reference for what changes.
    void Load(CarrierImage carrier);

    const PictureChanges& Changes() const { return changes_; }
    // Pixel `index` is about to be written.
    void BeforeWrite(std::size_t index) { changes_.BeforeWrite(carrier_, index); }
    // The picture as it is now becomes the reference (it has been saved).
    void ForgetChanges();
    // Whether the picture differs from the reference.
    bool HasChanges() const { return changes_.Any(carrier_); }
    // Gives every changed pixel its colour in the reference back.
    void RevertChanges();
    // Tells those who show the picture to paint it anew; `settled` when a run has
    // reached a point worth showing in full (its end, a dialog), not one of its yields.
    void Refresh(bool settled);

  signals:
    // Another picture was loaded.
    void pictureReplaced();
    // Pixels, or the reference for what changed, may have changed. While a run goes on,
    // `settled` is false: figures over every changed pixel can wait for the next paint.
    void pictureUpdated(bool settled);

  private:
    CarrierImage carrier_;
    PictureChanges changes_;
};

}  // namespace zarventa
