#include "files/atomic_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

#include "translation/text_fill.h"
#include "translation/translate.h"

namespace zarventa {
namespace {

using Result = FileResult<AtomicReplace>;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where a write to `path` lands: the path itself, or for a link the file it points to,
// which must exist.
FileResult<std::string> ResolvedTarget(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        return {path, {}};
    }
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
        return FileResult<std::string>::Failed(
            errno == ENOENT ? CannotWriteText(Tr("it is a link to a file that does not exist"))
                            : CannotWriteText(errno));
    }
    return {std::string(resolved), {}};
}

// The target as it is now: nothing, or a regular file whose owner we can keep.
FileResult<struct stat> CheckTarget(const std::string& target, bool& exists) {
    struct stat status {};
    exists = false;
    if (::stat(target.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            return {status, {}};
        }
        return FileResult<struct stat>::Failed(CannotWriteText(errno));
    }
    exists = true;
    if (!S_ISREG(status.st_mode)) {
        return FileResult<struct stat>::Failed(CannotWriteText(NotARegularFileText(status)));
    }
    return {status, {}};
}

std::string RandomSuffix() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(8, ' ');
    for (char& letter : suffix) {
        letter = kLetters[pick(random)];
    }
    return suffix;
}

// The new file, beside the target so that the rename stays on one file system.
FileResult<std::pair<std::string, FileDescriptor>> CreateBeside(const std::string& target) {
    const std::string folder = FolderOf(target);
    // Part of the name at most, so that a long name leaves room for the rest.
    const std::string name = NameOf(target).substr(0, 100);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = folder;
        temporary.append("/.").append(name).append(".").append(RandomSuffix()).append(".part");
        // 0666 less the umask, as any new file; an existing file's mode follows below.
        FileDescriptor fd(
            ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (fd.Valid()) {
            return {std::make_pair(std::move(temporary), std::move(fd)), {}};
        }
        if (errno != EEXIST) {
            return FileResult<std::pair<std::string, FileDescriptor>>::Failed(
                CannotWriteText(errno));
        }
    }
    return FileResult<std::pair<std::string, FileDescriptor>>::Failed(CannotWriteText(EEXIST));
}

// Gives the new file the replaced file's owner, group and mode.
std::string KeepOwnerAndMode(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        if (errno != EPERM) {
            return CannotWriteText(errno);
        }
        return CannotWriteText(old.st_uid != ::geteuid()
                                   ? Tr("it belongs to another user, and a replaced file would "
                                        "belong to you instead")
                                   : Tr("its group cannot be kept, since you do not belong to it"));
    }
    // After fchown, which may clear the set-user and set-group bits.
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
        return CannotWriteText(errno);
    }
    return {};
}

}  // namespace

std::string CannotWriteText(const std::string& why) {
    return Fill(Tr("the file cannot be written: %1"), {why});
}

std::string CannotWriteText(int error) {
    return CannotWriteText(std::string(std::strerror(error)));
}

AtomicReplace::AtomicReplace(std::string target, std::string temporary, FileDescriptor fd)
    : target_(std::move(target)), temporary_(std::move(temporary)), fd_(std::move(fd)) {}

AtomicReplace::AtomicReplace(AtomicReplace&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, {})),
      fd_(std::move(other.fd_)),
      written_(other.written_) {}

AtomicReplace::~AtomicReplace() {
    Cancel();
}

Result AtomicReplace::Begin(const std::string& path) {
    if (path.empty()) {
        return Result::Failed(CannotWriteText(ENOENT));
    }
    FileResult<std::string> target = ResolvedTarget(path);
    if (!target) {
        return Result::Failed(target.error);
    }
    bool exists = false;
    const FileResult<struct stat> old = CheckTarget(*target.value, exists);
    if (!old) {
        return Result::Failed(old.error);
    }
    auto created = CreateBeside(*target.value);
    if (!created) {
        return Result::Failed(created.error);
    }
    AtomicReplace replace(std::move(*target.value), std::move(created.value->first),
                          std::move(created.value->second));
    if (exists) {
        if (std::string problem = KeepOwnerAndMode(replace.Descriptor(), *old.value);
            !problem.empty()) {
            return Result::Failed(std::move(problem));  // the destructor removes the new file
        }
    }
    return {std::move(replace), {}};
}

int AtomicReplace::Write(std::span<const std::uint8_t> bytes) {
    const int error = WriteAllAt(fd_.Get(), bytes, written_);
    if (error == 0) {
        written_ += bytes.size();
    }
    return error == kFileEndedEarly ? ENOSPC : error;
}

FileOutcome AtomicReplace::Commit() {
    if (temporary_.empty()) {
        return FileOutcome::Failed(CannotWriteText(EBADF));
    }
    // The target may have become something else since Begin.
    bool exists = false;
    if (const FileResult<struct stat> now = CheckTarget(target_, exists); !now) {
        Cancel();
        return FileOutcome::Failed(now.error);
    }
    if (::fsync(fd_.Get()) != 0) {
        const int error = errno;
        Cancel();
        return FileOutcome::Failed(CannotWriteText(error));
    }
    // close() may report what a network file system could not write.
    if (::close(fd_.Release()) != 0) {
        const int error = errno;
        Cancel();
        return FileOutcome::Failed(CannotWriteText(error));
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        Cancel();
        return FileOutcome::Failed(CannotWriteText(error));
    }
    temporary_.clear();
    // The rename itself reaches the disk with its folder.
    const FileDescriptor folder(
        ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Valid()) {
        ::fsync(folder.Get());
    }
    return Succeeded();
}

void AtomicReplace::Cancel() {
    fd_ = FileDescriptor();
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

}  // namespace zarventa
