#pragma once

// What the file commands take from the window, beside the session document that holds
// the picture and its file: showing a picture and a message. The window's gate refuses
// the file commands while an Encode or Decode runs.

#include <string_view>

#include "codec/carrier_image.h"

class QWidget;

namespace zarventa {

class FileCommandWindow {
  public:
    virtual ~FileCommandWindow() = default;

    // The window over which the file commands' dialogs stand.
    virtual QWidget* DialogParent() = 0;

    // Takes `carrier` as the picture, shows it and its pixel count. Refused (false) while a
    // command runs.
    virtual bool ShowPicture(CarrierImage carrier) = 0;
    // Replaces the message and shows it at once.
    virtual void ReplaceMessage(std::u16string_view text) = 0;
};

}  // namespace zarventa
