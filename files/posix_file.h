#pragma once

// Plain POSIX file access for the picture and message files: reading a descriptor whole,
// the words for a failed read or write, and a file replaced only once it is complete.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zarventa {

// The system's words for an errno ("No such file or directory").
std::string ErrnoText(int error);

// "the file cannot be read: ..." and "the file cannot be written: ...".
std::string CannotReadText(int error);
std::string CannotWriteText(int error);

struct ReadAllResult {
    std::vector<std::uint8_t> bytes;
    int error = 0;          // the errno of a failed read
    bool tooLarge = false;  // more than the limit was there
};

// Reads from `fd` until its end, or until one byte more than `limit` has come.
ReadAllResult ReadAll(int fd, std::size_t limit);

// write of all bytes, resumed after a signal or a short transfer: 0 or the errno.
int WriteAll(int fd, const std::uint8_t* bytes, std::size_t size);

// A file written beside its destination under a temporary name, which replaces the
// destination only on Commit: on any failure, or without Commit, the file at the path
// stays as it was. A new file gets the usual mode (0666 less the umask), a replaced one
// keeps its mode; a symbolic link is followed and its target replaced.
class AtomicFile {
  public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&& other) noexcept;
    ~AtomicFile() { Cancel(); }

    // 0, or the errno of the failure.
    int Open(const std::string& path);
    // The temporary file, open for writing.
    int Descriptor() const { return fd_; }
    // Puts the written file in place: 0, or the errno of the failure (the temporary file
    // is then gone and the destination as it was).
    int Commit();
    // Removes the temporary file.
    void Cancel();

  private:
    int fd_ = -1;
    std::string temporary_;
    std::string destination_;
};

}  // namespace zarventa
