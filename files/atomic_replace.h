#pragma once

// Writing a file so that it is replaced whole or not at all, by the exact bytes of its
// name: the bytes go into a new file beside it, which is synced to the disk and then
// renamed over it. Only a regular file is replaced (a link is followed to one); a
// device, FIFO, socket or folder of that name is refused before anything is written.
// A link is followed only where the kernel's protection of shared folders would follow
// it too: a link in a sticky, world-writable folder (/tmp) that belongs neither to us
// nor to the folder's owner is refused. Every step works relative to the folder's
// descriptor, so a folder deeper than PATH_MAX works as any other.
// The new file has no name while it is written (O_TMPFILE, where the file system has
// it), so that a killed save leaves nothing behind; elsewhere it is a hidden
// ".NAME.xxxxxxxx.part", removed on SIGINT, SIGTERM and SIGHUP (part_file_cleanup.h).
// The replaced file keeps its owner, group and mode; where they cannot be kept (another
// user's file, when we may not give it away) the write is refused, so that nobody's
// file is silently taken over.

#include <cstdint>
#include <span>
#include <string>

#include "files/file_result.h"
#include "files/posix_file.h"

namespace zarventa {

class AtomicReplace {
  public:
    // Checks the target and creates the new file beside it, or says why not ("the file
    // cannot be written: ...").
    static FileResult<AtomicReplace> Begin(const std::string& path);

    AtomicReplace(AtomicReplace&& other) noexcept;
    AtomicReplace& operator=(AtomicReplace&&) = delete;
    AtomicReplace(const AtomicReplace&) = delete;
    AtomicReplace& operator=(const AtomicReplace&) = delete;
    // Without a Commit, the new file is removed and the target stays as it was.
    ~AtomicReplace();

    // The new file, open for reading and writing.
    int Descriptor() const { return fd_.Get(); }
    // Appends to the new file; 0 or the errno of the failure.
    int Write(std::span<const std::uint8_t> bytes);

    // Syncs the new file and puts it in the target's place; on any failure the target
    // stays as it was.
    FileOutcome Commit();
    // Removes the new file; the target stays as it was.
    void Cancel();

  private:
    AtomicReplace(FileDescriptor folder, std::string name, std::string temporary,
                  FileDescriptor fd);
    int LinkUnnamed();

    FileDescriptor folder_;  // the folder that holds the target, links resolved
    std::string name_;       // the target's name in it
    std::string temporary_;  // the new file's name beside it; empty while it has none
    FileDescriptor fd_;
    bool pending_ = false;  // a new file waits to be renamed (or to get its name)
    int partSlot_ = -1;     // part_file_cleanup's slot while `temporary_` exists
    std::uint64_t written_ = 0;
};

// "the file cannot be written: " and the reason.
std::string CannotWriteText(const std::string& why);
std::string CannotWriteText(int error);

}  // namespace zarventa
