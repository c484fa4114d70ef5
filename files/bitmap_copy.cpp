#include "files/bitmap_copy.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "bitmap/bitmap_format.h"
#include "files/posix_file.h"

namespace zarventa {
namespace {

// Why a copy of the rows failed: an error, and whether reading the input caused it.
struct CopyError {
    int error = 0;
    bool input = false;
};

// Copies in the kernel, sharing blocks where the file system can. Nothing copied and
// 0 when the kernel does not offer it here.
CopyError CopyInKernel(int in, off_t& from, int out, off_t& to, std::uint64_t& size,
                       bool& offered) {
    while (size > 0) {
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(size, 1 << 30));
        const ssize_t done = ::copy_file_range(in, &from, out, &to, piece, 0);
        if (done > 0) {
            size -= static_cast<std::uint64_t>(done);
            continue;
        }
        if (done == 0) {
            return {kFileEndedEarly, true};
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL) {
            offered = false;
            return {};
        }
        // copy_file_range does not say which side failed: an output error is the likelier.
        return {errno, false};
    }
    return {};
}

// Copies `size` bytes of the input from `from` to `out` at `to`: in the kernel when the
// input is a descriptor, else through a buffer.
CopyError CopyRows(const FileBytesReader& read, std::uint64_t from, int out, std::uint64_t to,
                   std::uint64_t size) {
    if (const auto* descriptor = read.target<OwnedDescriptorReader>()) {
        auto inFrom = static_cast<off_t>(from);
        auto outTo = static_cast<off_t>(to);
        bool offered = true;
        const CopyError error =
            CopyInKernel(descriptor->fd->Get(), inFrom, out, outTo, size, offered);
        if (error.error != 0 || size == 0) {
            return error;
        }
        from = static_cast<std::uint64_t>(inFrom);
        to = static_cast<std::uint64_t>(outTo);
    }
    std::vector<std::uint8_t> buffer(
        static_cast<std::size_t>(std::min<std::uint64_t>(size, 1 << 20)));
    while (size > 0) {
        const std::span<std::uint8_t> piece = std::span(buffer).first(
            static_cast<std::size_t>(std::min<std::uint64_t>(size, buffer.size())));
        if (const int error = read(from, piece)) {
            return {error, true};
        }
        if (const int error = WriteAllAt(out, piece, to)) {
            return {error, false};
        }
        from += piece.size();
        to += piece.size();
        size -= piece.size();
    }
    return {};
}

}  // namespace

FileResult<std::unique_ptr<BitmapCopy>, BitmapCopy::StartFailure> BitmapCopy::Start(
    const BitmapPixelFile& input, const std::string& path) {
    using Started = FileResult<std::unique_ptr<BitmapCopy>, StartFailure>;
    FileResult<AtomicReplace> replace = AtomicReplace::Begin(path);
    if (!replace) {
        return Started::Failed({std::move(replace.error)});
    }
    std::unique_ptr<BitmapCopy> copy(new BitmapCopy(std::move(*replace.value)));
    const BitmapLayout& in = input.Layout();
    const auto headers = EncodedBitmapHeaders(in.width, in.height);
    const std::uint64_t rowsBytes =
        std::uint64_t{in.rowBytes} * static_cast<std::uint64_t>(in.height);
    const int out = copy->replace_.Descriptor();
    CopyError error{copy->replace_.Write(headers), false};
    if (error.error == 0) {
        error = CopyRows(input.Reader(), in.pixelOffset, out, headers.size(), rowsBytes);
    }
    if (error.error != 0) {
        copy->Cancel();
        if (error.input) {
            return Started::Failed({CannotReadText(error.error), true});
        }
        return Started::Failed(
            {CannotWriteText(error.error == kFileEndedEarly ? ENOSPC : error.error)});
    }
    // The input's rows are ours already: only where they start differs.
    BitmapLayout layout = in;
    layout.pixelOffset = headers.size();
    copy->pixels_.emplace(layout, DescriptorReader(out), DescriptorWriter(out));
    return {std::move(copy), {}};
}

std::optional<std::string> BitmapCopy::Failure() const {
    return pixels_->Failure();
}

void BitmapCopy::Cancel() {
    pixels_.reset();
    replace_.Cancel();
}

FileOutcome BitmapCopy::Commit() {
    if (auto failure = Failure()) {
        Cancel();
        return FileOutcome::Failed(std::move(*failure));
    }
    pixels_.reset();
    return replace_.Commit();
}

}  // namespace zarventa
