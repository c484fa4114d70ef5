// Our bitmap reader and writer against Qt's, side by side in one run, on a 2000 x 2000
// picture stored as a 24-bit bitmap and as an 8-bit palette bitmap.
//   build/bench/picture_bench
// Load: LoadPicture into the carrier, against QImage's load plus conversion to 32-bit
// RGB. Save: SaveBitmap, against QImage::save as a bitmap; both through QSaveFile.
// Save as PNG: SavePng (the writer, its check by decoding and the read-back of the file)
// against QImage::save as PNG through QSaveFile alone; the picture is noise, PNG's
// worst case.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>
#include <random>
#include <vector>

#include "bitmap/bitmap_format.h"
#include "bitmap/byte_order.h"
#include "codec/testing/noisy_carrier.h"
#include "files/carrier_qimage.h"
#include "files/picture_file.h"
#include "files/png_file.h"

namespace zarventa {
namespace {

constexpr int kSide = 2000;

// An 8-bit bitmap with a full colour table and random indexes.
std::vector<std::uint8_t> PaletteBitmap() {
    constexpr std::size_t kTable = std::size_t{256} * 4;
    constexpr std::size_t kOffset = 14 + 40 + kTable;
    const std::size_t pixels = std::size_t{kSide} * kSide;  // rows need no padding
    std::vector<std::uint8_t> file(kOffset + pixels, 0);
    file[0] = 'B';
    file[1] = 'M';
    StoreLittle32(&file[2], static_cast<std::uint32_t>(file.size()));
    StoreLittle32(&file[10], kOffset);
    StoreLittle32(&file[14], 40);
    StoreLittle32(&file[18], kSide);
    StoreLittle32(&file[22], kSide);
    StoreLittle16(&file[26], 1);
    StoreLittle16(&file[28], 8);
    StoreLittle32(&file[34], static_cast<std::uint32_t>(pixels));
    StoreLittle32(&file[46], 256);
    std::mt19937 random(2);
    for (std::size_t i = 54; i < file.size(); ++i) {
        file[i] = static_cast<std::uint8_t>(random());
    }
    return file;
}

struct Fixture {
    QTemporaryDir dir;
    CarrierImage carrier = test_support::NoisyCarrier(kSide, kSide, 1);
    QImage image = ImageFromCarrier(carrier);
    QString bitmap24 = dir.filePath(QStringLiteral("rgb24.bmp"));
    QString bitmap8 = dir.filePath(QStringLiteral("pal8.bmp"));
    QString saved = dir.filePath(QStringLiteral("saved.bmp"));

    Fixture() {
        Write(bitmap24, EncodeBitmap(carrier));
        Write(bitmap8, PaletteBitmap());
    }
    static void Write(const QString& path, const std::vector<std::uint8_t>& bytes) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
            std::abort();
        }
    }
};

Fixture& Files() {
    static Fixture fixture;
    return fixture;
}

void LoadOurs(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        FileResult<LoadedPicture> load = LoadPicture(path);
        if (!load) {
            state.SkipWithError("load failed");
        }
        benchmark::DoNotOptimize(load.value->carrier.Pixels().data());
    }
}

void LoadQt(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
        if (image.isNull()) {
            state.SkipWithError("load failed");
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

void Load24Ours(benchmark::State& state) {
    LoadOurs(state, Files().bitmap24);
}
void Load24Qt(benchmark::State& state) {
    LoadQt(state, Files().bitmap24);
}
void Load8Ours(benchmark::State& state) {
    LoadOurs(state, Files().bitmap8);
}
void Load8Qt(benchmark::State& state) {
    LoadQt(state, Files().bitmap8);
}

void SaveOurs(benchmark::State& state) {
    for (auto _ : state) {
        if (!SaveBitmap(Files().carrier, Files().saved)) {
            state.SkipWithError("save failed");
        }
    }
}

void SaveQt(benchmark::State& state) {
    for (auto _ : state) {
        QSaveFile file(Files().saved);
        if (!file.open(QIODevice::WriteOnly) || !Files().image.save(&file, "BMP") ||
            !file.commit()) {
            state.SkipWithError("save failed");
        }
    }
}

void SavePngOurs(benchmark::State& state) {
    for (auto _ : state) {
        if (!SavePng(Files().carrier, Files().saved)) {
            state.SkipWithError("save failed");
        }
    }
}

void SavePngQt(benchmark::State& state) {
    for (auto _ : state) {
        QSaveFile file(Files().saved);
        if (!file.open(QIODevice::WriteOnly) || !Files().image.save(&file, "PNG") ||
            !file.commit()) {
            state.SkipWithError("save failed");
        }
    }
}

BENCHMARK(Load24Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(Load24Qt)->Unit(benchmark::kMillisecond);
BENCHMARK(Load8Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(Load8Qt)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveQt)->Unit(benchmark::kMillisecond);
BENCHMARK(SavePngOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(SavePngQt)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zarventa
