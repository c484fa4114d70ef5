#include "files/picture_file_load.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <vector>

#include "bitmap/bitmap_format.h"
#include "bitmap/bitmap_layout.h"
#include "bitmap/bitmap_pixel_file.h"
#include "files/posix_file.h"

namespace zarventa {
namespace {

PictureFileLoad Refuse(std::string why, bool isBitmap = false) {
    PictureFileLoad result;
    result.isBitmap = isBitmap;
    result.error = std::move(why);
    return result;
}

std::string TooLargeFileText() {
    return "the picture is too large: the file is larger than any picture that Zarventa can "
           "hold";
}

std::string NotEnoughMemoryText() {
    return "there is not enough memory to open the picture";
}

bool IsBitmapSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

PictureFileLoad FromBitmapRead(BitmapReadResult read) {
    PictureFileLoad result;
    result.isBitmap = true;
    result.carrier = std::move(read.carrier);
    result.error = std::move(read.error);
    return result;
}

// pread of all of `into`, resumed after a signal or a short transfer.
bool ReadAllAt(int fd, std::span<std::uint8_t> into, std::uint64_t offset, int& error) {
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t got =
            ::pread(fd, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            error = got < 0 ? errno : EIO;
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// A regular file: a bitmap is read straight into its carrier, anything else whole.
PictureFileLoad LoadRegularFile(int fd, std::uint64_t size, const OtherFormatsSource& other) {
    if (size > static_cast<std::uint64_t>(kLargestPictureFileBytes)) {
        return Refuse(TooLargeFileText());
    }
    std::vector<std::uint8_t> head(std::min<std::uint64_t>(size, kBitmapHeadBytes));
    int error = 0;
    if (!ReadAllAt(fd, head, 0, error)) {
        return Refuse(CannotReadText(error));
    }
    if (!IsBitmapSignature(head)) {
        if (::lseek(fd, 0, SEEK_SET) != 0) {
            return Refuse(CannotReadText(errno));
        }
        return LoadPictureFromDescriptor(fd, other);
    }
    const FileBytesReader read = [fd, &error](std::uint64_t offset, std::span<std::uint8_t> into) {
        return ReadAllAt(fd, into, offset, error);
    };
    BitmapReadResult bitmap = ReadBitmapFile(head, size, read);
    if (bitmap.readFailed) {
        return Refuse(CannotReadText(error), true);
    }
    return FromBitmapRead(std::move(bitmap));
}

}  // namespace

std::string NotAPictureText() {
    return "the file is not a picture that Zarventa can open";
}

PictureFileLoad LoadPictureFile(const std::string& path, const OtherFormatsSource& other) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.Valid()) {
        return Refuse(CannotReadText(errno));
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        return Refuse(CannotReadText(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        return Refuse(CannotReadText(EISDIR));
    }
    try {
        if (S_ISREG(info.st_mode)) {
            return LoadRegularFile(file.Get(), static_cast<std::uint64_t>(info.st_size), other);
        }
        return LoadPictureFromDescriptor(file.Get(), other);
    } catch (const std::bad_alloc&) {
        return Refuse(NotEnoughMemoryText());
    }
}

PictureFileLoad LoadPictureFromDescriptor(int fd, const OtherFormatsSource& other) {
    try {
        const ReadAllResult read = ReadAll(fd, static_cast<std::size_t>(kLargestPictureFileBytes));
        if (read.error != 0) {
            return Refuse(CannotReadText(read.error));
        }
        if (read.tooLarge) {
            return Refuse(TooLargeFileText());
        }
        return LoadPictureBytes(read.bytes, other);
    } catch (const std::bad_alloc&) {
        return Refuse(NotEnoughMemoryText());
    }
}

PictureFileLoad LoadPictureBytes(std::span<const std::uint8_t> bytes,
                                 const OtherFormatsSource& other) {
    try {
        if (IsBitmapSignature(bytes)) {
            return FromBitmapRead(ReadBitmap(bytes));
        }
        const OtherFormatsLookup formats = other ? other() : OtherFormatsLookup{};
        if (formats.formats == nullptr) {
            return Refuse(formats.error.empty() ? NotAPictureText() : formats.error);
        }
        OtherPictureRead read = formats.formats->Read(bytes);
        PictureFileLoad result;
        result.carrier = std::move(read.carrier);
        result.error = std::move(read.error);
        return result;
    } catch (const std::bad_alloc&) {
        return Refuse(NotEnoughMemoryText());
    }
}

}  // namespace zarventa
