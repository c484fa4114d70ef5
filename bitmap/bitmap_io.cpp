#include "bitmap/bitmap_io.h"

#include <cstring>

namespace zarventa {

FileBytesReader MemoryBytesReader(std::span<const std::uint8_t> file) {
    return [file](std::uint64_t offset, std::span<std::uint8_t> into) {
        if (offset > file.size() || into.size() > file.size() - offset) {
            return kFileEndedEarly;
        }
        if (!into.empty()) {  // an empty span may have no data at all
            std::memcpy(into.data(), file.data() + offset, into.size());
        }
        return 0;
    };
}

}  // namespace zarventa
