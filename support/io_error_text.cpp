#include "support/io_error_text.h"

#include <cstring>

#include "translation/translate.h"

namespace zarventa {

std::string IoErrorText(int error) {
    if (error == kFileEndedEarly) {
        // The size was checked before: the file changed underneath.
        return Tr("it changed while it was read");
    }
    return std::strerror(error);
}

}  // namespace zarventa
