#pragma once

// Files opened by the exact bytes of their names, with plain POSIX calls, so that a name
// that is not UTF-8 reaches the right file and nothing here needs Qt.

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "bitmap/bitmap_io.h"
#include "files/file_result.h"

namespace zarventa {

// A file descriptor that closes itself.
class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    ~FileDescriptor();

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_ = -1;
};

// pread and pwrite of all the bytes, resumed after a signal or a short transfer: 0, or
// the errno of the failure, or kFileEndedEarly.
int ReadAllAt(int fd, std::span<std::uint8_t> into, std::uint64_t offset);
int WriteAllAt(int fd, std::span<const std::uint8_t> bytes, std::uint64_t offset);

// The descriptor as the bitmap library's reader and writer; it must outlive them.
FileBytesReader DescriptorReader(int fd);
FileBytesWriter DescriptorWriter(int fd);

// A reader that owns its descriptor, closed with the last copy of the reader. A copy of
// the file finds the descriptor in it (FileBytesReader::target) to copy in the kernel.
struct OwnedDescriptorReader {
    std::shared_ptr<const FileDescriptor> fd;

    int operator()(std::uint64_t offset, std::span<std::uint8_t> into) const {
        return ReadAllAt(fd->Get(), into, offset);
    }
};
FileBytesReader ReaderOwning(FileDescriptor fd);

// read() of as many bytes as `into` holds, or until the file ends: how many, or -1 with
// errno set.
std::int64_t ReadUpTo(int fd, std::span<std::uint8_t> into);

// write() of all the bytes to a stream (a pipe, say), resumed after a signal or a short
// transfer: 0 or the errno of the failure.
int WriteAll(int fd, std::span<const std::uint8_t> bytes);

// Which files a reader takes: a window takes regular files only, since a FIFO or a
// device may never end or never answer; the command line also takes a pipe or a
// device (its start still has to look like a picture).
enum class FileKinds { kRegularOnly, kStreamsToo };

struct OpenedFile {
    FileDescriptor fd;
    bool regular = false;
    std::uint64_t size = 0;  // of a regular file
};

// Opens the file named by `path`, byte for byte, for reading, without waiting for the
// writer of a FIFO. A folder, and for kRegularOnly anything but a regular file, is
// refused with its reason.
FileResult<OpenedFile> OpenForReading(const std::string& path, FileKinds kinds);

// "the file cannot be read: " and the reason.
std::string CannotReadText(const std::string& why);
std::string CannotReadText(int error);

// Why a file of this kind is not taken, in words for the user.
std::string NotARegularFileText(const struct stat& status);

}  // namespace zarventa
