#pragma once

// Reading and writing whole files in tests, and a carrier as our bitmap file's bytes.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <vector>

#include "bitmap/bitmap_format.h"
#include "codec/carrier_image.h"

namespace zarventa::test_support {

// The file's bytes, or nothing when it cannot be read.
inline QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

// A small text file `name` in `directory`, which is made when it is missing.
inline void PlaceDocument(const QString& directory, const QString& name) {
    ASSERT_TRUE(QDir().mkpath(directory));
    QFile file(QDir(directory).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("text\n");
}

inline QByteArray BitmapBytes(const CarrierImage& carrier) {
    const std::vector<std::uint8_t> bytes = EncodeBitmap(carrier);
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

}  // namespace zarventa::test_support
