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
    // On a screen scaled by 2 or more, the icon is asked for at 64 or 128 pixels: whole
    // multiples of each pixel keep it sharp where a smooth scaling would blur it.
    const QImage icon = AppIconImage();
    QIcon icons(QPixmap::fromImage(icon));
    for (const int times : {2, 3, 4}) {
        icons.addPixmap(QPixmap::fromImage(
            icon.scaled(icon.size() * times, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    }
    return icons;
}

}  // namespace zarventa
