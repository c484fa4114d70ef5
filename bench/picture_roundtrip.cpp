// Loads a picture with the project's reader and saves it with the project's writer,
// and nothing else: the floor against which the command-line front end is measured.
//   picture_roundtrip INPUT OUTPUT     load and save
//   picture_roundtrip INPUT            load only

#include <QCoreApplication>
#include <cstdio>

#include "files/picture_file.h"

int main(int argc, char* argv[]) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: picture_roundtrip INPUT [OUTPUT]\n");
        return 1;
    }
    QCoreApplication application(argc, argv);
    const zarventa::FileResult<zarventa::LoadedPicture> loaded =
        zarventa::LoadPicture(QString::fromLocal8Bit(argv[1]));
    if (!loaded) {
        std::fprintf(stderr, "%s\n", loaded.error.c_str());
        return 2;
    }
    if (argc == 3 &&
        !zarventa::SaveBitmap(loaded.value->carrier, QString::fromLocal8Bit(argv[2]))) {
        return 2;
    }
    return 0;
}
