#include "files/bitmap_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "bitmap/bitmap_format.h"

namespace zarventa {
namespace {

// Copies `size` bytes from `in` at `from` to `out` at `to`: in the kernel, sharing blocks
// where the file system can, else through a buffer. 0 or the errno of the failure.
int CopyRange(int in, off_t from, int out, off_t to, std::uint64_t size) {
    bool inKernel = true;
    std::vector<std::uint8_t> buffer;
    while (size > 0) {
        const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(size, 1 << 30));
        if (inKernel) {
            const ssize_t done = ::copy_file_range(in, &from, out, &to, piece, 0);
            if (done > 0) {
                size -= static_cast<std::uint64_t>(done);
                continue;
            }
            if (done < 0 && errno == EINTR) {
                continue;
            }
            if (done == 0) {
                return EIO;  // the input ended early
            }
            if (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL) {
                return errno;
            }
            inKernel = false;  // not offered here: copy through a buffer
            buffer.resize(std::size_t{1} << 20);
        }
        const ssize_t got = ::pread(in, buffer.data(), std::min(buffer.size(), piece), from);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got < 0 ? errno : EIO;
        }
        if (const int error = WriteAllAt(out, buffer.data(), static_cast<std::size_t>(got),
                                         static_cast<std::uint64_t>(to))) {
            return error;
        }
        from += got;
        to += got;
        size -= static_cast<std::uint64_t>(got);
    }
    return 0;
}

}  // namespace

BitmapCopy::StartResult BitmapCopy::Start(const BitmapPixelFile& input, const std::string& path) {
    std::unique_ptr<BitmapCopy> copy(new BitmapCopy());
    AtomicFile& file = copy->file_;
    if (const int error = file.Open(path)) {
        return {nullptr, CannotWriteText(error)};
    }
    const BitmapLayout& in = input.Layout();
    const auto headers = EncodedBitmapHeaders(in.width, in.height);
    const std::uint64_t rowsBytes =
        std::uint64_t{in.rowBytes} * static_cast<std::uint64_t>(in.height);
    const int out = file.Descriptor();
    int error = WriteAllAt(out, headers.data(), headers.size(), 0);
    if (error == 0) {
        error = CopyRange(input.ReadingDescriptor(), static_cast<off_t>(in.pixelOffset), out,
                          static_cast<off_t>(headers.size()), rowsBytes);
    }
    // The save file is open for writing only; the Encode reads its pixels back through a
    // second descriptor of the same file.
    const std::string self = "/proc/self/fd/" + std::to_string(out);
    FileDescriptor reading(error == 0 ? ::open(self.c_str(), O_RDONLY | O_CLOEXEC) : -1);
    FileDescriptor writing(error == 0 ? ::fcntl(out, F_DUPFD_CLOEXEC, 0) : -1);
    if (error == 0 && (!reading.Valid() || !writing.Valid())) {
        error = errno != 0 ? errno : EBADF;
    }
    if (error != 0) {
        file.Cancel();
        return {nullptr, CannotWriteText(error)};
    }
    // The input's rows are ours already: only where they start differs.
    BitmapLayout layout = in;
    layout.pixelOffset = headers.size();
    copy->pixels_.emplace(layout, std::move(reading), std::move(writing));
    return {std::move(copy), {}};
}

std::optional<std::string> BitmapCopy::Failure() const {
    return pixels_->Failure();
}

FileSaveResult BitmapCopy::Commit() {
    if (const auto failure = Failure()) {
        file_.Cancel();
        return {false, *failure};
    }
    pixels_.reset();  // closes our descriptors before the file is put in place
    if (const int error = file_.Commit()) {
        return {false, CannotWriteText(error)};
    }
    return {true, {}};
}

}  // namespace zarventa
