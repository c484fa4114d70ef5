#include "files/atomic_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "files/part_file_cleanup.h"
#include "translation/text_fill.h"
#include "translation/translate.h"

namespace zarventa {
namespace {

using BeginResult = FileResult<AtomicReplace>;

// As many links in a row as the kernel follows.
constexpr int kMostLinksFollowed = 40;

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

// Where a write lands: a name in an open folder.
struct Place {
    FileDescriptor folder;
    std::string name;
};

FileResult<FileDescriptor> OpenFolder(int at, const std::string& path) {
    FileDescriptor folder(::openat(at, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid() && errno == EACCES) {
        // A folder we may write in but not list.
        folder = FileDescriptor(::openat(at, path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    if (!folder.Valid()) {
        return FileResult<FileDescriptor>::Failed(CannotWriteText(errno));
    }
    return {std::move(folder), {}};
}

// The kernel's rule for links in shared folders (fs.protected_symlinks), kept whatever
// the system's setting: in a sticky, world-writable folder, a link is followed only
// when it belongs to us or to the folder's owner. Root is no exception, since another
// user may have planted the link there to make us replace a third user's file.
bool MayFollow(int folder, const struct stat& link) {
    struct stat status {};
    if (::fstat(folder, &status) != 0) {
        return false;
    }
    constexpr mode_t kShared = S_ISVTX | S_IWOTH;
    return (status.st_mode & kShared) != kShared || link.st_uid == ::geteuid() ||
           link.st_uid == status.st_uid;
}

FileResult<std::string> ReadLink(int folder, const std::string& name, off_t size) {
    std::vector<char> target(static_cast<std::size_t>(std::max<off_t>(size, 255)) + 1);
    const ssize_t length = ::readlinkat(folder, name.c_str(), target.data(), target.size());
    if (length < 0) {
        return FileResult<std::string>::Failed(CannotWriteText(errno));
    }
    if (static_cast<std::size_t>(length) >= target.size()) {
        return FileResult<std::string>::Failed(CannotWriteText(ENAMETOOLONG));
    }
    return {std::string(target.data(), static_cast<std::size_t>(length)), {}};
}

// The folder and name that a write to `path` lands on: the path itself, or for a link
// the file it points to, which must exist.
FileResult<Place> ResolvedTarget(const std::string& path) {
    FileResult<FileDescriptor> folder = OpenFolder(AT_FDCWD, FolderOf(path));
    if (!folder) {
        return FileResult<Place>::Failed(folder.error);
    }
    Place place{std::move(*folder.value), NameOf(path)};
    for (int followed = 0;; ++followed) {
        struct stat link {};
        if (::fstatat(place.folder.Get(), place.name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && followed > 0) {
                return FileResult<Place>::Failed(
                    CannotWriteText(Tr("it is a link to a file that does not exist")));
            }
            return {std::move(place), {}};  // CheckTarget says what is wrong
        }
        if (!S_ISLNK(link.st_mode)) {
            return {std::move(place), {}};
        }
        if (followed == kMostLinksFollowed) {
            return FileResult<Place>::Failed(CannotWriteText(ELOOP));
        }
        if (!MayFollow(place.folder.Get(), link)) {
            return FileResult<Place>::Failed(CannotWriteText(
                Tr("it is a link that another user made in a shared folder (one "
                   "with the sticky bit, as /tmp), which Zarventa does not follow")));
        }
        const FileResult<std::string> to = ReadLink(place.folder.Get(), place.name, link.st_size);
        if (!to) {
            return FileResult<Place>::Failed(to.error);
        }
        const int from =
            !to.value->empty() && to.value->front() == '/' ? AT_FDCWD : place.folder.Get();
        folder = OpenFolder(from, FolderOf(*to.value));
        if (!folder) {
            return FileResult<Place>::Failed(folder.error);
        }
        place = Place{std::move(*folder.value), NameOf(*to.value)};
    }
}

bool NamesTheFolderItself(const std::string& name) {
    return name.empty() || name == "." || name == "..";
}

// The target as it is now: nothing, or a regular file whose owner we can keep.
FileResult<struct stat> CheckTarget(int folder, const std::string& name, bool& exists) {
    struct stat status {};
    exists = false;
    const int found = NamesTheFolderItself(name)
                          ? ::fstat(folder, &status)
                          : ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW);
    if (found != 0) {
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

// A hidden name beside the target; part of the target's name at most, so that a long
// name leaves room for the rest.
std::string PartName(const std::string& name) {
    return "." + name.substr(0, 100) + "." + RandomSuffix() + ".part";
}

bool NoUnnamedFilesHere(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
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

AtomicReplace::AtomicReplace(FileDescriptor folder, std::string name, std::string temporary,
                             FileDescriptor fd)
    : folder_(std::move(folder)),
      name_(std::move(name)),
      temporary_(std::move(temporary)),
      fd_(std::move(fd)),
      pending_(true) {
    if (!temporary_.empty()) {
        partSlot_ = RememberPartFile(folder_.Get(), temporary_.c_str());
    }
}

AtomicReplace::AtomicReplace(AtomicReplace&& other) noexcept
    : folder_(std::move(other.folder_)),
      name_(std::move(other.name_)),
      temporary_(std::exchange(other.temporary_, {})),
      fd_(std::move(other.fd_)),
      pending_(std::exchange(other.pending_, false)),
      partSlot_(std::exchange(other.partSlot_, -1)),
      written_(other.written_) {}

AtomicReplace::~AtomicReplace() {
    Cancel();
}

BeginResult AtomicReplace::Begin(const std::string& path) {
    if (path.empty()) {
        return BeginResult::Failed(CannotWriteText(ENOENT));
    }
    FileResult<Place> place = ResolvedTarget(path);
    if (!place) {
        return BeginResult::Failed(place.error);
    }
    bool exists = false;
    const FileResult<struct stat> old =
        CheckTarget(place.value->folder.Get(), place.value->name, exists);
    if (!old) {
        return BeginResult::Failed(old.error);
    }
    if (NamesTheFolderItself(place.value->name)) {
        return BeginResult::Failed(CannotWriteText(EISDIR));
    }
    const int folder = place.value->folder.Get();
    // 0666 less the umask, as any new file; an existing file's mode follows below.
    FileDescriptor fd(::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
    std::string temporary;
    for (int attempt = 0; !fd.Valid() && NoUnnamedFilesHere(errno) && attempt < 100; ++attempt) {
        temporary = PartName(place.value->name);
        fd = FileDescriptor(::openat(folder, temporary.c_str(),
                                     O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (!fd.Valid() && errno == EEXIST) {
            errno = EINVAL;  // another name, then
        }
    }
    if (!fd.Valid()) {
        return BeginResult::Failed(CannotWriteText(errno));
    }
    AtomicReplace replace(std::move(place.value->folder), std::move(place.value->name),
                          std::move(temporary), std::move(fd));
    if (exists) {
        if (std::string problem = KeepOwnerAndMode(replace.Descriptor(), *old.value);
            !problem.empty()) {
            return BeginResult::Failed(std::move(problem));  // the destructor removes the new file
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

// Gives the unnamed new file a hidden name beside the target, for the rename; 0 or the
// errno of the failure.
int AtomicReplace::LinkUnnamed() {
    const std::string byDescriptor = "/proc/self/fd/" + std::to_string(fd_.Get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = PartName(name_);
        partSlot_ = RememberPartFile(folder_.Get(), name.c_str());
        // AT_EMPTY_PATH needs CAP_DAC_READ_SEARCH; /proc's link to the descriptor does not.
        int linked = ::linkat(fd_.Get(), "", folder_.Get(), name.c_str(), AT_EMPTY_PATH);
        if (linked != 0 && errno != EEXIST) {
            linked = ::linkat(AT_FDCWD, byDescriptor.c_str(), folder_.Get(), name.c_str(),
                              AT_SYMLINK_FOLLOW);
        }
        if (linked == 0) {
            temporary_ = std::move(name);
            return 0;
        }
        const int error = errno;
        ForgetPartFile(std::exchange(partSlot_, -1));
        if (error != EEXIST) {
            return error;
        }
    }
    return EEXIST;
}

FileOutcome AtomicReplace::Commit() {
    if (!pending_) {
        return FileOutcome::Failed(CannotWriteText(EBADF));
    }
    const auto failed = [this](int error) {
        Cancel();
        return FileOutcome::Failed(CannotWriteText(error));
    };
    // The target may have become something else since Begin.
    bool exists = false;
    if (const FileResult<struct stat> now = CheckTarget(folder_.Get(), name_, exists); !now) {
        Cancel();
        return FileOutcome::Failed(now.error);
    }
    if (::fsync(fd_.Get()) != 0) {
        return failed(errno);
    }
    if (temporary_.empty()) {
        if (const int error = LinkUnnamed(); error != 0) {
            return failed(error);
        }
    }
    // close() may report what a network file system could not write.
    if (::close(fd_.Release()) != 0) {
        return failed(errno);
    }
    if (::renameat(folder_.Get(), temporary_.c_str(), folder_.Get(), name_.c_str()) != 0) {
        return failed(errno);
    }
    temporary_.clear();
    ForgetPartFile(std::exchange(partSlot_, -1));
    pending_ = false;
    // The rename itself reaches the disk with its folder (not through an O_PATH descriptor).
    ::fsync(folder_.Get());
    return Succeeded();
}

void AtomicReplace::Cancel() {
    fd_ = FileDescriptor();  // an unnamed new file goes with its last descriptor
    if (!temporary_.empty()) {
        ::unlinkat(folder_.Get(), temporary_.c_str(), 0);
        temporary_.clear();
    }
    ForgetPartFile(std::exchange(partSlot_, -1));
    pending_ = false;
}

}  // namespace zarventa
