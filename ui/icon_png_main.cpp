// Writes the program's icon as a PNG file, for the desktop's icon theme:
//   zarventa-icon-png zarventa.png

#include <QImage>
#include <QString>
#include <cstdio>

#include "ui/app_icon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: zarventa-icon-png OUTPUT.png\n", stderr);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    if (!zarventa::AppIconImage().save(output, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
