// The two ways in which zarventa-cli reaches a picture's pixels: read one by one from a
// bitmap file that allows it (and an encode into a copy of the file), or the whole
// picture loaded. On any file they must give the same outcomes.
//
// Input: the whole input is the picture file; the fuzzer writes it to a file of its own.
//
// Pictures that declare more than 2^20 pixels are left out, as in picture_load: the
// whole way would allocate and fill their carrier on every run.
//
// Checks: the file's pixels, read one by one, are those of the loaded picture, or both
// ways refuse the file in the same words. decode and capacity with two keywords, and
// encode of a short message, give the same exit status, the same output and the same
// error text both ways, and encode writes the same bytes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <system_error>

#include "bitmap/bitmap_layout.h"
#include "cli/cli_run.h"
#include "files/picture_file.h"
#include "files/picture_pixels.h"
#include "files/qt_picture_formats.h"
#include "fuzz/fuzz_input.h"

namespace {

using namespace zarventa;
using fuzz::Check;

constexpr std::int64_t kLargestFuzzedPixels = std::int64_t{1} << 20;

// A folder of this process's own, for the input and the output files; removed at exit.
const std::string& Folder() {
    static const std::string folder = [] {
        std::string name = "/tmp/zarventa-pixel-paths-XXXXXX";
        Check(::mkdtemp(name.data()) != nullptr, "a temporary folder");
        return name;
    }();
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ignored;
                                          std::filesystem::remove_all(Folder(), ignored);
                                      }) == 0;
    (void)removedAtExit;
    return folder;
}

std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
    std::string output;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Text that a stream writes into memory.
class MemoryStream {
  public:
    MemoryStream() : file_(::open_memstream(&data_, &size_)) {
        Check(file_ != nullptr, "a stream");
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    ~MemoryStream() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
        std::free(data_);
    }
    std::FILE* File() const { return file_; }
    std::string Text() {
        std::fflush(file_);
        return {data_, size_};
    }

  private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

Outcome Run(bool whole, const cli::CliArguments& arguments) {
    if (!arguments.output.empty()) {
        std::remove(arguments.output.c_str());
    }
    MemoryStream out;
    MemoryStream err;
    cli::CliStreams streams;
    streams.out = out.File();
    streams.err = err.File();
    streams.wholePictures = whole;
    streams.otherFormats = QtPictureFormatsLookup;
    Outcome outcome;
    outcome.status = cli::RunCli(arguments, streams);
    outcome.out = out.Text();
    outcome.err = err.Text();
    if (!arguments.output.empty()) {
        outcome.output = Contents(arguments.output);
    }
    return outcome;
}

void CheckSamePixels(const std::string& path) {
    const QString file = QString::fromStdString(path);
    FileResult<PicturePixels> fromFile =
        OpenPicturePixels(path, PixelsFor::kReading, QtPictureFormatsLookup);
    const FileResult<LoadedPicture> loaded = LoadPicture(file);
    Check(fromFile.value.has_value() == loaded.value.has_value(), "both ways open the file");
    if (!loaded) {
        Check(fromFile.error == loaded.error, "both ways refuse in the same words");
        return;
    }
    PixelAccess& pixels = fromFile.value->Pixels();
    Check(pixels.Width() == loaded.value->carrier.Width() &&
              pixels.Height() == loaded.value->carrier.Height(),
          "the same size both ways");
    const std::span<const Colour> colours = loaded.value->carrier.Pixels();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        Check(pixels.ColourAtIndex(i) == colours[i], "the same pixels both ways");
    }
    Check(!fromFile.value->Failure(), "every pixel read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (size < 2 || bytes[0] != 'B' || bytes[1] != 'M') {
        return 0;  // other formats are loaded whole either way
    }
    const BitmapLayoutResult read = ReadBitmapLayout(bytes);
    if (read.value && std::int64_t{read.value->width} * read.value->height > kLargestFuzzedPixels) {
        return 0;
    }
    const std::string input = Folder() + "/input.bmp";
    const std::string output = Folder() + "/output.bmp";
    {
        std::ofstream file(input, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        Check(file.good(), "the input file written");
    }
    CheckSamePixels(input);
    using cli::CliCommand;
    for (const char* key : {"Tamik", "zebra crossing"}) {
        for (const CliCommand command : {CliCommand::kDecode, CliCommand::kCapacity}) {
            const cli::CliArguments arguments{command, key, {}, {}, {}, input, {}};
            Check(Run(false, arguments) == Run(true, arguments), "decode and capacity agree");
        }
    }
    const cli::CliArguments encode{
        CliCommand::kEncode, "Tamik", {}, "Hi, there!", {}, input, output};
    Check(Run(false, encode) == Run(true, encode), "encode agrees, to the byte");
    return 0;
}
