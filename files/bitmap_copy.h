#pragma once

// Saving an Encode's result without loading the picture: the output gets our headers and
// a copy of the input's rows, which must be what our writer would write for them
// (HoldsEncodedRows); the Encode then writes and reads back only its own pixels in the
// copy, and Commit puts the file in place as SaveBitmap does. The file is byte for byte
// the one that SaveBitmap writes for the same pixels.

#include <memory>
#include <optional>
#include <string>

#include "bitmap/bitmap_pixel_file.h"
#include "files/atomic_replace.h"
#include "files/file_result.h"

namespace zarventa {

class BitmapCopy {
  public:
    // Why there is no copy, as SaveBitmapFile or the readers say it, and which file that
    // is about: the input could not be read, or the output could not be written.
    struct StartFailure {
        std::string text;
        bool inputFailed = false;
    };
    // Opens the output by the bytes of its name.
    static FileResult<std::unique_ptr<BitmapCopy>, StartFailure> Start(const BitmapPixelFile& input,
                                                                       const std::string& path);

    // The copy's pixels, to read and write.
    PixelAccess& Pixels() { return *pixels_; }

    // Why a pixel of the copy could not be read or written, once one could not.
    std::optional<std::string> Failure() const;

    // Replaces the file at the path with the copy, unless a pixel could not be read or
    // written; on any failure the file there stays as it was.
    FileOutcome Commit();
    // Leaves the file at the path as it was.
    void Cancel();

  private:
    explicit BitmapCopy(AtomicReplace replace) : replace_(std::move(replace)) {}

    AtomicReplace replace_;
    std::optional<BitmapPixelFile> pixels_;  // reads and writes replace_'s descriptor
};

}  // namespace zarventa
