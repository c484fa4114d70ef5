#include "ui/window/app_icon.h"

#include <QImage>
#include <QPixmap>

namespace zarventa {
namespace {
#include "ui/window/zarventa_icon.xpm"
}  // namespace

QImage AppIconImage() {
    // Held with a palette of 256 entries, as the icon is drawn in at most 256 colours.
    QImage image(kZarventaIconXpm);
    return image.convertToFormat(QImage::Format_Indexed8);
}

QIcon AppIcon() {
    return QIcon(QPixmap::fromImage(AppIconImage()));
}

}  // namespace zarventa
