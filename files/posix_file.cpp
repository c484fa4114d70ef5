/*
 * Wraps POSIX descriptors for reading and writing files by the exact bytes of their names.
 * FileDescriptor owns a descriptor and closes it when destroyed or overwritten by a move. Transfer
 * loops move every byte, either at an offset with pread/pwrite or through a stream with
 * read/write, and resume after EINTR and after short transfers. Adapters turn a descriptor into
 * the bitmap library's reader and writer callables. OpenForReading opens without blocking, checks
 * the file's kind with fstat, then clears O_NONBLOCK before handing over the descriptor with its
 * kind and size.
 */
#include "files/posix_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "support/io_error_text.h"
#include "translation/text_fill.h"
#include "translation/translate.h"

namespace zarventa {
namespace {

// One loop serves both pread and pwrite, and Byte is const only for writing. The offset advances
// with `done`, so each retry resumes where the last one stopped: 100 bytes at offset 50 with a
// first transfer of 60 asks next for 40 at offset 110. A transfer of 0 means the file ended before
// the span was filled, and reporting it stops the loop from spinning.
template <typename Transfer, typename Byte>
int TransferAll(Transfer transfer, int fd, std::span<Byte> bytes, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = transfer(fd, bytes.data() + done, bytes.size() - done,
                                     static_cast<off_t>(offset + done));
        if (got < 0) {
            // An interrupted call moved no bytes, so it is retried unchanged.
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (got == 0) {
            return kFileEndedEarly;
        }
        done += static_cast<std::size_t>(got);
    }
    return 0;
}

}  // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // Without this check, moving an object into itself would close its descriptor and then keep
    // the closed number.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = other.Release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

int ReadAllAt(int fd, std::span<std::uint8_t> into, std::uint64_t offset) {
    return TransferAll(::pread, fd, into, offset);
}

int WriteAllAt(int fd, std::span<const std::uint8_t> bytes, std::uint64_t offset) {
    return TransferAll(::pwrite, fd, bytes, offset);
}

FileBytesReader DescriptorReader(int fd) {
    return [fd](std::uint64_t offset, std::span<std::uint8_t> into) {
        return ReadAllAt(fd, into, offset);
    };
}

FileBytesWriter DescriptorWriter(int fd) {
    return [fd](std::uint64_t offset, std::span<const std::uint8_t> bytes) {
        return WriteAllAt(fd, bytes, offset);
    };
}

FileBytesReader ReaderOwning(FileDescriptor fd) {
    return OwnedDescriptorReader{std::make_shared<const FileDescriptor>(std::move(fd))};
}

// Unlike TransferAll, reaching the end of the file is not an error here. The loop stops and
// returns the count read so far, so a short file gives fewer bytes. An empty span returns 0
// without calling read.
std::int64_t ReadUpTo(int fd, std::span<std::uint8_t> into) {
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t got = ::read(fd, into.data() + done, into.size() - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // A write of 0 bytes for a nonzero request would repeat forever, so it is reported as EIO.
        if (wrote == 0) {
            return EIO;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return 0;
}

std::string CannotReadText(const std::string& why) {
    return Fill(Tr("the file cannot be read: %1"), {why});
}

std::string CannotReadText(int error) {
    return CannotReadText(IoErrorText(error));
}

// Any mode that is not a folder, FIFO or socket gets the device text. OpenForReading calls this
// only for files that are not regular.
std::string NotARegularFileText(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        return Tr("it is a folder, not a file");
    }
    if (S_ISFIFO(status.st_mode)) {
        return Tr("it is a FIFO (named pipe), not a regular file");
    }
    return S_ISSOCK(status.st_mode) ? Tr("it is a socket, not a regular file")
                                    : Tr("it is a device, not a regular file");
}

FileResult<OpenedFile> OpenForReading(const std::string& path, FileKinds kinds) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer, maybe for ever.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.Valid()) {
        return FileResult<OpenedFile>::Failed(CannotReadText(errno));
    }
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0) {
        return FileResult<OpenedFile>::Failed(CannotReadText(errno));
    }
    const bool regular = S_ISREG(status.st_mode);
    // A folder is refused even for kStreamsToo, and its reason is wrapped in CannotReadText. The
    // kRegularOnly refusal below gives the bare reason.
    if (S_ISDIR(status.st_mode)) {
        return FileResult<OpenedFile>::Failed(CannotReadText(NotARegularFileText(status)));
    }
    if (!regular && kinds == FileKinds::kRegularOnly) {
        return FileResult<OpenedFile>::Failed(NotARegularFileText(status));
    }
    // From here on, reads of a pipe wait for its data as usual.
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return FileResult<OpenedFile>::Failed(CannotReadText(errno));
    }
    OpenedFile opened;
    opened.fd = std::move(fd);
    opened.regular = regular;
    // A regular file gets its size from fstat; any other kind gets 0.
    opened.size = regular ? static_cast<std::uint64_t>(status.st_size) : 0;
    return {std::move(opened), {}};
}

}  // namespace zarventa
