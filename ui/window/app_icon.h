#pragma once

#include <QIcon>

namespace zarventa {

// The program's own icon, 32 x 32 pixels in 256 colours.
QIcon AppIcon();

// The icon's picture itself, as 256-colour indexed image.
QImage AppIconImage();

}  // namespace zarventa
