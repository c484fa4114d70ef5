#include "cli/result_output.h"

#include <cerrno>

#include "files/posix_file.h"

namespace zarventa::cli {

std::string StandardOutputFailure(int error) {
    return "cannot write to standard output: " + ErrnoText(error);
}

void ResultOutput::Write(std::string_view bytes) {
    wroteAny_ = true;
    if (failure_) {
        return;
    }
    if (path_) {
        pending_.append(bytes);
        return;
    }
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size() || std::ferror(out_)) {
        failure_ = StandardOutputFailure(errno != 0 ? errno : EIO);
    }
}

std::optional<std::string> ResultOutput::Finish() {
    if (failure_) {
        return failure_;
    }
    if (!path_) {
        errno = 0;
        if (std::fflush(out_) != 0 || std::ferror(out_)) {
            failure_ = StandardOutputFailure(errno != 0 ? errno : EIO);
        }
        return failure_;
    }
    if (!wroteAny_) {
        return std::nullopt;  // nothing to say: the file stays as it was
    }
    AtomicFile file;
    int error = file.Open(*path_);
    if (error == 0) {
        error = WriteAll(file.Descriptor(), reinterpret_cast<const std::uint8_t*>(pending_.data()),
                         pending_.size());
    }
    if (error == 0) {
        error = file.Commit();
    }
    if (error != 0) {
        failure_ = "cannot write " + *path_ + ": " + CannotWriteText(error);
    }
    return failure_;
}

}  // namespace zarventa::cli
