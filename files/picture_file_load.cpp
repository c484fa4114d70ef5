#include "files/picture_file_load.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <new>
#include <string_view>
#include <vector>

#include "bitmap/bitmap_format.h"
#include "bitmap/bitmap_layout.h"
#include "files/picture_formats.h"
#include "files/picture_limits.h"
#include "files/picture_load_result.h"
#include "translation/translate.h"

namespace zarventa {
namespace {

// Enough of a file's start to tell whether it can be a picture at all.
constexpr std::size_t kSignatureBytes = 16;

constexpr std::size_t kSequentialChunkBytes = std::size_t{1} << 20;

using Load = FileResult<LoadedPicture>;

// A run-length bitmap that claims more pixels than allowed, refused before its carrier
// is allocated; a layout that is wrong otherwise is left for the reader to refuse.
template <typename LayoutRead>
std::string ClaimRefusal(const LayoutRead& read) {
    return read.value ? BitmapLayoutRefusal(*read.value) : std::string();
}

Load ReadOtherPicture(std::span<const std::uint8_t> bytes, const OtherFormatsSource& other) {
    // Before the module is loaded: a refused picture needs no reader.
    std::vector<std::uint8_t> trimmed;
    const FileResult<std::span<const std::uint8_t>> bounded = BoundedPictureBytes(bytes, trimmed);
    if (!bounded) {
        return Refuse(bounded.error);
    }
    bytes = *bounded.value;
    const OtherFormatsLookup formats = other ? other() : OtherFormatsLookup{};
    if (!formats || *formats.value == nullptr) {
        return Refuse(formats.error.empty() ? NotAPictureText() : formats.error);
    }
    FileResult<CarrierImage> read = (*formats.value)->Read(bytes);
    if (!read) {
        return Refuse(std::move(read.error));
    }
    return {
        LoadedPicture{std::move(*read.value), false, LossesOnSaving(bytes), HasPngSignature(bytes)},
        {}};
}

// Whether the file is still the one whose size and time were taken when it was opened.
bool Unchanged(int fd, const struct stat& before) {
    struct stat now {};
    return ::fstat(fd, &now) == 0 && now.st_size == before.st_size &&
           now.st_mtim.tv_sec == before.st_mtim.tv_sec &&
           now.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
}

// A regular file: refused by its size or its first bytes before the rest is read; a
// bitmap read straight into its carrier, anything else read whole for the other formats.
Load LoadRegularFile(const OpenedFile& file, const OtherFormatsSource& other) {
    const int fd = file.fd.Get();
    struct stat before {};
    if (::fstat(fd, &before) != 0) {
        return Refuse(CannotReadText(errno));
    }
    if (file.size > static_cast<std::uint64_t>(kLargestPictureFileBytes)) {
        return Refuse(TooLargeFileText());
    }
    std::array<std::uint8_t, kSignatureBytes> start{};
    const auto startSize =
        static_cast<std::size_t>(std::min<std::uint64_t>(file.size, start.size()));
    if (const int error = ReadAllAt(fd, std::span(start).first(startSize), 0)) {
        return Refuse(CannotReadText(error));
    }
    if (!MayBeAPicture(std::span(start).first(startSize))) {
        return Refuse(NotAPictureText());
    }
    Load result;
    if (IsBitmapSignature(start)) {
        if (std::string refusal =
                ClaimRefusal(ReadBitmapFileLayout(file.size, DescriptorReader(fd)));
            !refusal.empty()) {
            return Refuse(std::move(refusal));
        }
        result = FromBitmapRead(ReadBitmapFile(file.size, DescriptorReader(fd)));
    } else {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.size));
        if (const int error = ReadAllAt(fd, bytes, 0)) {
            return Refuse(CannotReadText(error));
        }
        result = ReadOtherPicture(bytes, other);
    }
    if (!Unchanged(fd, before)) {
        return Refuse(CannotReadText(kFileEndedEarly));
    }
    return result;
}

bool IsFifo(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode);
}

// A pipe or a device, which has no size: refused by its first bytes, else read in
// pieces up to the size of the largest picture file. What has come so far is looked at
// again each time it doubles, so that a stream that its start rules out is refused
// without reading the rest.
Load LoadStream(int fd, const OtherFormatsSource& other, bool named) {
    std::vector<std::uint8_t> bytes(kSignatureBytes);
    std::int64_t got = ReadUpTo(fd, bytes);
    if (got < 0) {
        return Refuse(CannotReadText(errno));
    }
    if (got == 0 && named && IsFifo(fd)) {
        return Refuse(
            CannotReadText(Tr("it is a FIFO (named pipe), and nothing was written to it")));
    }
    bytes.resize(static_cast<std::size_t>(got));
    if (!MayBeAPicture(bytes)) {
        return Refuse(NotAPictureText());
    }
    std::size_t nextLook = kBitmapHeadBytes;
    while (got > 0) {
        const std::size_t held = bytes.size();
        if (held >= nextLook) {
            if (std::string refusal = RefusalOfStart(bytes); !refusal.empty()) {
                return Refuse(std::move(refusal));
            }
            nextLook = held * 2;
        }
        if (held > static_cast<std::uint64_t>(kLargestPictureFileBytes)) {
            return Refuse(TooLargeFileText());
        }
        bytes.resize(held + kSequentialChunkBytes);
        got = ReadUpTo(fd, std::span(bytes).subspan(held));
        if (got < 0) {
            return Refuse(CannotReadText(errno));
        }
        bytes.resize(held + static_cast<std::size_t>(got));
    }
    return LoadPictureBytes(bytes, other);
}

}  // namespace

std::string NotAPictureText() {
    return Tr("the file is not a picture that Zarventa can open");
}

std::string TooLargeFileText() {
    return Tr(
        "the picture is too large: the file is larger than any picture that Zarventa can "
        "hold");
}

std::string NotEnoughMemoryText() {
    return Tr("there is not enough memory to open the picture");
}

bool HasPngSignature(std::span<const std::uint8_t> start) {
    return HasSignatureOf(WrittenFormat(SavedFormat::kPng), start);
}

bool MayBeAPicture(std::span<const std::uint8_t> start) {
    for (const PictureFormat& format : PictureFormats()) {
        if (format.read && HasSignatureOf(format, start)) {
            return true;
        }
    }
    return false;
}

Load LoadPictureFile(const std::string& path, FileKinds kinds, const OtherFormatsSource& other) {
    const FileResult<OpenedFile> opened = OpenForReading(path, kinds);
    if (!opened) {
        return Refuse(opened.error);
    }
    return LoadOpenedPictureFile(*opened.value, other);
}

Load LoadOpenedPictureFile(const OpenedFile& file, const OtherFormatsSource& other) {
    try {
        return file.regular ? LoadRegularFile(file, other) : LoadStream(file.fd.Get(), other, true);
    } catch (const std::bad_alloc&) {
        return Refuse(NotEnoughMemoryText());
    }
}

Load LoadPictureFromDescriptor(int fd, const OtherFormatsSource& other) {
    try {
        return LoadStream(fd, other, false);
    } catch (const std::bad_alloc&) {
        return Refuse(NotEnoughMemoryText());
    }
}

Load LoadPictureBytes(std::span<const std::uint8_t> bytes, const OtherFormatsSource& other) {
    try {
        if (IsBitmapSignature(bytes)) {
            if (std::string refusal = ClaimRefusal(ReadBitmapLayout(bytes)); !refusal.empty()) {
                return Refuse(std::move(refusal));
            }
            return FromBitmapRead(ReadBitmap(bytes));
        }
        return ReadOtherPicture(bytes, other);
    } catch (const std::bad_alloc&) {
        return Refuse(NotEnoughMemoryText());
    }
}

}  // namespace zarventa
