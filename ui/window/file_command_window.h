#pragma once

// What the file commands take from the window: its picture and its message. The window's
// gate refuses the file commands while an Encode or Decode runs.

#include <string_view>

#include "codec/carrier_image.h"

class QWidget;

namespace zarventa {

class FileCommandWindow {
  public:
    virtual ~FileCommandWindow() = default;

    // The window over which the file commands' dialogs stand.
    virtual QWidget* DialogParent() = 0;

    // The picture that Save writes.
    virtual const CarrierImage& Carrier() const = 0;
    // Takes `carrier` as the picture, shows it and its pixel count. Refused (false) while a
    // command runs.
    virtual bool ShowPicture(CarrierImage carrier) = 0;
    // The picture has been written to a file: what it holds now is what later changes
    // are measured against.
    virtual void PictureSaved() = 0;
    // Whether the picture differs from what it was when last opened or saved.
    virtual bool HasUnsavedChanges() const = 0;
    // Replaces the message and shows it at once.
    virtual void ReplaceMessage(std::u16string_view text) = 0;
};

}  // namespace zarventa
