#pragma once

// The pixel counter's tooltip: the picture's width and height (past seven digits with the
// exact pixel count) and the file it was last opened from or saved to, made when it is
// shown, so that it always tells the present.

#include <QString>
#include <functional>

class QLabel;

namespace zarventa {

class CarrierImage;
class PictureDocument;

QString PixelCounterToolTip(const CarrierImage& carrier, const QString& file);

// Gives `counter` that tooltip; `file` tells the file's name at the moment, `note` a
// line to add when it gives one.
void GivePixelCounterToolTip(QLabel& counter, const PictureDocument& picture,
                             std::function<QString()> file, std::function<QString()> note = {});

}  // namespace zarventa
