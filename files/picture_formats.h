#pragma once

// Every picture format that Zarventa knows by name: what it reads, what it writes, and
// the names it refuses to write under. The output-name rule, the dialogs' filters, the
// command line's --format, the reader's first look at a file and the picture module all
// read this one table, so that a new format is a new row (and, when it is written, a
// writer). Plain data, without Qt, so that the command line shares it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zarventa {

// The writers: each saved picture goes through one. Bitmaps are written without Qt,
// the others through Qt's writers (in the picture module for the command line).
enum class SavedFormat { kBitmap, kPng };

struct PictureFormat {
    // How refusals and the command line's texts name it ("JPEG").
    std::string_view name{};
    // The extensions of its files, lower case, separated by spaces; a written format is
    // saved under the first, and --format takes that one as its name.
    std::string_view extensions{};
    // Its compression keeps every pixel: a lossy format would destroy the hidden message.
    bool lossless = true;
    // Zarventa opens its files.
    bool read = false;
    // The names that Qt's readers give it, separated by spaces, the first the one that
    // QImageReader::supportedImageFormats lists; empty when Qt does not read it for
    // Zarventa (bitmaps go through our own reader only).
    std::string_view qtNames{};
    // The first bytes of every file of it; '?' stands for any digit 1 to 6. Empty when
    // it is not read.
    std::string_view signature{};
    // Its patterns in the open dialog's filter of every picture ("*.jpg *.jpeg").
    std::string_view openPatterns{};
    // Its own filter in the open dialog, in the file dialogs' "Description|*.ext" form,
    // marked for translation; null when it has none.
    const char* openFilter = nullptr;
    // Its filter in the save dialog, the same way; null when it is not written.
    const char* saveFilter = nullptr;
    // The writer that saves it; none when Zarventa does not write it.
    std::optional<SavedFormat> writer{};
};

// Every known format, the written ones in the order that the dialogs list them.
std::span<const PictureFormat> PictureFormats();

// The row of the writer's format.
const PictureFormat& WrittenFormat(SavedFormat writer);

// The extension that the writer's pictures are saved under, without the '.' ("bmp").
std::string_view SavedExtension(SavedFormat writer);

// The writer whose format's saved extension is `name`, as --format names them; none for
// any other name.
std::optional<SavedFormat> WriterNamed(std::string_view name);

// The format that `extension` (lower case, without the '.') belongs to; null for none.
const PictureFormat* FormatWithExtension(std::string_view extension);

// Whether `qtName`, a format as QImageReader names it (in any case), is one that
// Zarventa reads through Qt; and whether it is the writer's format.
bool IsQtReadFormat(std::string_view qtName);
bool IsQtNameOf(std::string_view qtName, SavedFormat writer);

// The first of the format's Qt names, which QImageReader and QImageWriter take.
std::string QtNameOf(const PictureFormat& format);

// Whether `start`, a file's first bytes, begins with the format's signature.
bool HasSignatureOf(const PictureFormat& format, std::span<const std::uint8_t> start);

}  // namespace zarventa
