/*
 * Saves a carrier through AtomicReplace's Begin, Write and Commit, or streams it to a descriptor,
 * and reports every failure as a translated FileOutcome.
 */
#include "files/bitmap_save.h"

#include <new>

#include "bitmap/bitmap_format.h"
#include "files/atomic_replace.h"
#include "files/posix_file.h"
#include "translation/translate.h"

namespace zarventa {

std::string NothingToSaveText() {
    return Tr("there is no picture to save");
}

FileOutcome SaveBitmapFile(const CarrierImage& carrier, const std::string& path) {
    if (carrier.Width() == 0 || carrier.Height() == 0) {
        return FileOutcome::Failed(NothingToSaveText());
    }
    FileResult<AtomicReplace> replace = AtomicReplace::Begin(path);
    if (!replace) {
        // Begin's error already reads "the file cannot be written: ...", so it is passed on
        // unchanged.
        return FileOutcome::Failed(replace.error);
    }
    int error = 0;
    try {
        WriteBitmap(carrier, [&](std::span<const std::uint8_t> piece) {
            error = replace.value->Write(piece);
            return error == 0;
        });
    } catch (const std::bad_alloc&) {
        // Returning here destroys `replace` without a Commit, which removes the new file and
        // leaves the target as it was.
        return FileOutcome::Failed(Tr("there is not enough memory to save the picture"));
    }
    if (error != 0) {
        return FileOutcome::Failed(CannotWriteText(error));  // the new file goes with `replace`
    }
    // Commit syncs the new file and renames it over the target only after every piece has been
    // written.
    return replace.value->Commit();
}

FileOutcome WriteBitmapTo(const CarrierImage& carrier, int fd) {
    if (carrier.Width() == 0 || carrier.Height() == 0) {
        return FileOutcome::Failed(NothingToSaveText());
    }
    int error = 0;
    try {
        WriteBitmap(carrier, [fd, &error](std::span<const std::uint8_t> piece) {
            // Bytes already written to `fd` stay there when a later piece fails.
            error = WriteAll(fd, piece);
            return error == 0;
        });
    } catch (const std::bad_alloc&) {
        return FileOutcome::Failed(Tr("there is not enough memory to save the picture"));
    }
    if (error != 0) {
        return FileOutcome::Failed(CannotWriteText(error));
    }
    return Succeeded();
}

}  // namespace zarventa
