#pragma once

#include <QIcon>

namespace zarventa {

// The program's own icon, 32 x 32 pixels in 256 colours, with each pixel doubled,
// tripled and quadrupled for scaled screens.
QIcon AppIcon();

// The icon's picture itself, as 256-colour indexed image.
QImage AppIconImage();

}  // namespace zarventa
