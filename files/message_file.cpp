/*
 * Reads a message file whole, up to kMaxMessageFileBytes, and returns either its raw bytes or
 * those bytes decoded into message text by DecodeMessageBytes. ReadMessageFileBytes goes through
 * ReadMessageFileRaw, so the folder check, the FileKinds opening rule and the size limit hold for
 * both.
 */
#include "files/message_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <span>
#include <vector>

#include "files/message_text.h"
#include "translation/translate.h"

namespace zarventa {

FileResult<std::string> ReadMessageFileRaw(const std::string& path, FileKinds kinds) {
    struct stat status {};
    // A folder is refused before it is opened, so the error names it as a folder. A failing stat
    // is not an error here; that case is left to OpenForReading.
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        return {std::nullopt, Tr("it is a folder, not a file")};
    }
    const FileResult<OpenedFile> opened = OpenForReading(path, kinds);
    if (!opened) {
        return {std::nullopt, opened.error};
    }
    // Read one byte more than allowed, so a file that grows meanwhile is caught too.
    std::vector<std::uint8_t> bytes(kMaxMessageFileBytes + 1);
    const std::int64_t got = ReadUpTo(opened.value->fd.Get(), bytes);
    if (got < 0) {
        return {std::nullopt, CannotReadText(errno)};
    }
    // A count of kMaxMessageFileBytes + 1 means the file held more than the limit. A file of
    // exactly the limit is accepted.
    if (static_cast<std::size_t>(got) > kMaxMessageFileBytes) {
        return {std::nullopt,
                Tr("the file is larger than 16 MiB, far more than any picture holds")};
    }
    return {std::string(bytes.begin(), bytes.begin() + got), {}};
}

FileResult<std::u16string> ReadMessageFileBytes(const std::string& path, FileKinds kinds) {
    const FileResult<std::string> raw = ReadMessageFileRaw(path, kinds);
    if (!raw) {
        return {std::nullopt, raw.error};
    }
    return {DecodeMessageBytes(std::span(reinterpret_cast<const std::uint8_t*>(raw.value->data()),
                                         raw.value->size())),
            {}};
}

}  // namespace zarventa
