// Reading files that are not what they seem: FIFOs and devices, endless devices, files
// cut short or changed while read, and pictures that Qt's readers only warn about.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <string>

#include "bitmap/bitmap_format.h"
#include "codec/testing/noisy_carrier.h"
#include "files/bitmap_copy.h"
#include "files/bitmap_save.h"
#include "files/message_file.h"
#include "files/picture_file.h"
#include "files/picture_pixels.h"
#include "files/posix_file.h"
#include "files/qt_picture_formats.h"
#include "tests/support/test_files.h"

namespace zarventa {
namespace {

using test_support::WriteFile;

// Encodes a 64×48 gradient in memory with the given Qt format. The channels stay within 0–255: x*4
// reaches at most 252 and y*5 at most 235. EXPECT is used because ASSERT cannot be used in a
// function that returns a value.
QByteArray Encoded(const char* format) {
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

class FileReading : public ::testing::Test {
  protected:
    // QTemporaryDir creates its folder in its constructor and removes it when destroyed. isValid
    // is false if the folder could not be created.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    std::string Path(const char* name) const {
        return dir_.filePath(QString::fromUtf8(name)).toStdString();
    }

    QTemporaryDir dir_;
};

// With kRegularOnly, both the picture loader and the message reader must refuse by the file's
// type, giving the reason text alone.
TEST_F(FileReading, TheWindowsKindRefusesFifosAndDevicesWithoutWaitingForThem) {
    // No writer ever opens the FIFO: opening it for reading must not wait for one.
    ASSERT_EQ(::mkfifo(Path("fifo.bmp").c_str(), 0644), 0);
    const std::pair<std::string, std::string> cases[] = {
        {Path("fifo.bmp"), "it is a FIFO (named pipe), not a regular file"},
        {"/dev/zero", "it is a device, not a regular file"},
        {"/dev/urandom", "it is a device, not a regular file"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(LoadPictureFile(path, FileKinds::kRegularOnly).error, reason);
        EXPECT_EQ(ReadMessageFileBytes(path, FileKinds::kRegularOnly).error, reason);
    }
}

// Without kRegularOnly, the devices are opened. The endless stream must then be judged by its
// first bytes, because reading it to the end would never finish.
TEST_F(FileReading, AnEndlessDeviceIsRefusedByItsFirstBytes) {
    for (const char* device : {"/dev/zero", "/dev/urandom"}) {
        SCOPED_TRACE(device);
        EXPECT_EQ(LoadPictureFile(device).error,
                  "the file is not a picture that Zarventa can open");
        EXPECT_EQ(OpenPicturePixels(device, PixelsFor::kReading, QtPictureFormatsLookup).error,
                  "the file is not a picture that Zarventa can open");
    }
}

TEST_F(FileReading, APictureComesThroughAPipe) {
    const CarrierImage carrier = test_support::NoisyCarrier(20, 10, 3);
    const std::vector<std::uint8_t> bytes = EncodeBitmap(carrier);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // The whole bitmap is written before anything reads it, which only works while it fits in the
    // pipe's buffer. The 20×10 picture keeps it small.
    ASSERT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(ends[1]);
    // The write end is already closed, so the reader sees end of file after the bitmap. The read
    // end is opened by name through /proc/self/fd.
    const FileResult<LoadedPicture> loaded =
        LoadPictureFile("/proc/self/fd/" + std::to_string(ends[0]));
    ::close(ends[0]);
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.value->carrier.ColourAtIndex(7), carrier.ColourAtIndex(7));
}

TEST_F(FileReading, AFileCutShortWhileItIsReadSaysItChanged) {
    const CarrierImage carrier = test_support::NoisyCarrier(300, 200, 4);
    const std::vector<std::uint8_t> bitmap = EncodeBitmap(carrier);
    const QByteArray png = Encoded("png");
    const std::pair<const char*, QByteArray> files[] = {
        {"cut.bmp", QByteArray(reinterpret_cast<const char*>(bitmap.data()),
                               static_cast<qsizetype>(bitmap.size()))},
        {"cut.png", png},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        WriteFile(QString::fromStdString(Path(name)), bytes);
        FileResult<OpenedFile> opened = OpenForReading(Path(name), FileKinds::kRegularOnly);
        ASSERT_TRUE(opened) << opened.error;
        // Truncating after the open makes the file shorter than it was when opened. The already
        // open file is then loaded and must be reported as changed.
        ASSERT_EQ(::truncate(Path(name).c_str(), bytes.size() / 2), 0);
        EXPECT_EQ(LoadOpenedPicture(*opened.value).error,
                  "the file cannot be read: it changed while it was read");
    }
}

TEST_F(FileReading, AnInputCutShortWhileItIsCopiedIsBlamedAndTheOutputStaysAsItWas) {
    ASSERT_TRUE(SaveBitmapFile(test_support::NoisyCarrier(300, 200, 5), Path("in.bmp")));
    ASSERT_TRUE(SaveBitmapFile(test_support::NoisyCarrier(3, 2, 6), Path("out.bmp")));
    // The same seed gives the same carrier, so this is the encoding that out.bmp holds before the
    // copy.
    const std::vector<std::uint8_t> before = EncodeBitmap(test_support::NoisyCarrier(3, 2, 6));
    FileResult<PicturePixels> input =
        OpenPicturePixels(Path("in.bmp"), PixelsFor::kCopying, QtPictureFormatsLookup);
    ASSERT_TRUE(input && input.value->File()) << input.error;
    // The input is cut to 1000 bytes after it was opened for copying. The copy must then fail at
    // its start, blame the input and leave the output untouched.
    ASSERT_EQ(::truncate(Path("in.bmp").c_str(), 1000), 0);
    const FileResult<std::unique_ptr<BitmapCopy>, BitmapCopy::StartFailure> copy =
        BitmapCopy::Start(*input.value->File(), Path("out.bmp"));
    EXPECT_FALSE(copy);
    EXPECT_TRUE(copy.error.inputFailed);
    EXPECT_EQ(copy.error.text, "the file cannot be read: it changed while it was read");
    const FileResult<LoadedPicture> out = LoadPictureFile(Path("out.bmp"));
    ASSERT_TRUE(out);
    EXPECT_EQ(EncodeBitmap(out.value->carrier), before);
    // Hidden entries are counted too, so a temporary dot-file left by the copy would make the
    // count greater than two.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(FileReading, APictureThatQtReadsOnlyWithWarningsIsRefusedAndNothingIsPrinted) {
    for (const char* format : {"jpeg", "png"}) {
        SCOPED_TRACE(format);
        const QByteArray whole = Encoded(format);
        // Two truncations are tried: two thirds of the file, and the whole file less its last 16
        // bytes.
        for (const qsizetype kept : {whole.size() * 2 / 3, whole.size() - 16}) {
            SCOPED_TRACE(kept);
            const std::string path = Path(format);
            WriteFile(QString::fromStdString(path), whole.first(kept));
            ::testing::internal::CaptureStderr();
            const FileResult<LoadedPicture> loaded = LoadPictureFile(path);
            [[maybe_unused]] const std::string printed = ::testing::internal::GetCapturedStderr();
            EXPECT_FALSE(loaded);
            EXPECT_TRUE(loaded.error.starts_with("the picture cannot be decoded: "))
                << loaded.error;
#if !defined(__SANITIZE_ADDRESS__)
            // Under the sanitizers standard error stays open, so that their reports show.
            EXPECT_EQ(printed, "");
#endif
        }
    }
}

TEST_F(FileReading, AHugePnmHeaderIsTooLargeRatherThanUnreadable) {
    // Each size is over the limit: 60000×60000 is 3.6e9, 70000×30000 is 2.1e9 and 100000×100000 is
    // 1e10, against 50,000,000. The second header adds a comment and a tab, and P4 has no maximum
    // value line.
    const std::pair<const char*, const char*> headers[] = {
        {"P6\n60000 60000\n255\n", "60000 × 60000"},
        {"P5 # a comment\n70000\t30000 255\n", "70000 × 30000"},
        {"P4\n100000 100000\n", "100000 × 100000"},
    };
    for (const auto& [header, size] : headers) {
        SCOPED_TRACE(header);
        WriteFile(QString::fromStdString(Path("huge.ppm")),
                  QByteArray(header) + QByteArray(64, '\0'));
        EXPECT_EQ(LoadPictureFile(Path("huge.ppm")).error,
                  std::string("the picture is too large: ") + size +
                      " pixels, more than the 50,000,000 that Zarventa opens");
    }
}

}  // namespace
}  // namespace zarventa
