/*
 * ResultOutput either writes bytes straight to standard output, checking each fwrite, or gathers
 * them in memory for the --output file, which Finish writes through AtomicReplace. Only the first
 * failure is recorded. Later writes are ignored, and Finish returns that failure as a line for
 * standard error.
 */
#include "cli/result_output.h"

#include <cerrno>

#include "cli/printed_name.h"
#include "files/atomic_replace.h"
#include "support/io_error_text.h"
#include "translation/text_fill.h"
#include "translation/translate.h"

namespace zarventa::cli {

std::string StandardOutputFailure(int error) {
    return Fill(Tr("cannot write to standard output: %1"), {IoErrorText(error)});
}

void ResultOutput::Write(std::string_view bytes) {
    // Even an empty write counts, so Finish then replaces the file with empty contents.
    wroteAny_ = true;
    if (failure_) {
        return;
    }
    if (path_) {
        pending_.append(bytes);
        return;
    }
    // errno is cleared so that an old value is not reported; EIO stands in when the stream fails
    // without setting errno.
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
    // With no writes at all, the file is not created and an existing one is not touched.
    if (!wroteAny_) {
        return std::nullopt;  // nothing to say: the file stays as it was
    }
    // The file is replaced as any save replaces it: only a regular file, its owner kept.
    FileResult<AtomicReplace> replace = AtomicReplace::Begin(*path_);
    std::string error = replace.error;
    if (replace) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(pending_.data());
        // Write returns a nonzero error number on failure. Commit runs only after every byte has
        // been written, so a failed write leaves the old file in place.
        if (const int written = replace.value->Write(std::span(bytes, pending_.size()))) {
            error = CannotWriteText(written);
        } else if (const FileOutcome committed = replace.value->Commit(); !committed) {
            error = committed.error;
        }
    }
    if (!error.empty()) {
        failure_ = Fill(Tr("cannot write %1: %2"), {PrintedName(*path_), error});
    }
    return failure_;
}

}  // namespace zarventa::cli
