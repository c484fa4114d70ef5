#include "files/message_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "bitmap/bitmap_pixel_file.h"
#include "files/message_text.h"
#include "files/posix_file.h"

namespace zarventa {

MessageFileResult ReadMessageFile(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.Valid()) {
        return {std::nullopt, CannotReadText(errno)};
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return {std::nullopt, "it is a folder, not a file"};
    }
    // Reads one byte more than allowed, so a file that grows meanwhile is caught too.
    const ReadAllResult read = ReadAll(file.Get(), kMaxMessageFileBytes);
    if (read.error != 0) {
        return {std::nullopt, CannotReadText(read.error)};
    }
    if (read.tooLarge) {
        return {std::nullopt, "the file is larger than 16 MiB, far more than any picture holds"};
    }
    return {DecodeMessageBytes(read.bytes), {}};
}

}  // namespace zarventa
