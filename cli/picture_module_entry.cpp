// The entry of zarventa-pictures.so: Qt's readers and writers for the formats other than
// bitmaps.

#include "cli/picture_module.h"
#include "files/qt_picture_formats.h"

extern "C" __attribute__((visibility("default"))) const zarventa::OtherPictureFormats*
zarventa_other_picture_formats_2() {
    return &zarventa::QtPictureFormats();
}
