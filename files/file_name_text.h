#pragma once

// File names as the system gives them: bytes, usually UTF-8 but not always. A name is
// carried through text as UTF-16 in which each byte that is not part of valid UTF-8
// stands as a lone surrogate, U+DC80 to U+DCFF, so that converting back gives the very
// same bytes and no two names ever meet in one text.

#include <string>
#include <string_view>

namespace zarventa {

std::u16string FileNameText(std::string_view bytes);
std::string FileNameBytes(std::u16string_view text);

// The name for a message: UTF-8 with every control character and every byte that is not
// valid UTF-8 written as \xNN (a line break as \n, a tab as \t).
std::string EscapedFileName(std::string_view bytes);

}  // namespace zarventa
