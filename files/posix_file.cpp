#include "files/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace zarventa {
namespace {

// The directory part of a path, with its final slash ("" for a name alone).
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A symbolic link is replaced by what it points to, as an editor saving through it does.
std::string FollowLinks(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        return path;
    }
    char target[PATH_MAX];
    if (::realpath(path.c_str(), target) == nullptr) {
        // A dangling link: write where it points.
        const ssize_t size = ::readlink(path.c_str(), target, sizeof target - 1);
        if (size <= 0) {
            return path;
        }
        const std::string relative(target, static_cast<std::size_t>(size));
        return relative.front() == '/' ? relative : FolderOf(path) + relative;
    }
    return target;
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

std::string ErrnoText(int error) {
    return std::strerror(error);
}

std::string CannotReadText(int error) {
    return "the file cannot be read: " + ErrnoText(error);
}

std::string CannotWriteText(int error) {
    return "the file cannot be written: " + ErrnoText(error);
}

ReadAllResult ReadAll(int fd, std::size_t limit) {
    ReadAllResult result;
    constexpr std::size_t kPiece = std::size_t{1} << 16;
    for (;;) {
        const std::size_t had = result.bytes.size();
        result.bytes.resize(had + kPiece);
        const ssize_t got = ::read(fd, result.bytes.data() + had, kPiece);
        if (got < 0 && errno == EINTR) {
            result.bytes.resize(had);
            continue;
        }
        result.bytes.resize(had + static_cast<std::size_t>(got > 0 ? got : 0));
        if (got < 0) {
            result.error = errno;
            return result;
        }
        if (got == 0) {
            return result;
        }
        if (result.bytes.size() > limit) {
            result.tooLarge = true;
            return result;
        }
    }
}

int WriteAll(int fd, const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t done = ::write(fd, bytes, size);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            return done < 0 ? errno : EIO;
        }
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
    return 0;
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      temporary_(std::move(other.temporary_)),
      destination_(std::move(other.destination_)) {}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
    if (this != &other) {
        Cancel();
        fd_ = std::exchange(other.fd_, -1);
        temporary_ = std::move(other.temporary_);
        destination_ = std::move(other.destination_);
    }
    return *this;
}

int AtomicFile::Open(const std::string& path) {
    Cancel();
    if (path.empty()) {
        return ENOENT;
    }
    destination_ = FollowLinks(path);
    std::string pattern = destination_ + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    struct stat existing {};
    const mode_t mode = ::stat(destination_.c_str(), &existing) == 0
                            ? static_cast<mode_t>(existing.st_mode & 07777)
                            : NewFileMode();
    ::fchmod(fd, mode);  // at worst the file keeps mkostemp's owner-only mode
    fd_ = fd;
    temporary_ = std::move(pattern);
    return 0;
}

int AtomicFile::Commit() {
    if (fd_ < 0) {
        return EBADF;
    }
    int error = ::fsync(fd_) == 0 ? 0 : errno;
    if (::close(std::exchange(fd_, -1)) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary_.c_str(), destination_.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary_.c_str());
    }
    temporary_.clear();
    return error;
}

void AtomicFile::Cancel() {
    if (fd_ >= 0) {
        ::close(std::exchange(fd_, -1));
        ::unlink(temporary_.c_str());
    }
    temporary_.clear();
}

}  // namespace zarventa
