#pragma once

// Texts shown to people, in the user's language. The English text is the key: where no
// catalogue or no entry is found, it is shown as it stands. scripts/update-translations.sh
// collects every text passed to these functions (keywords Tr, TrN, TrMark) into po/.

#include <cstdint>
#include <string>
#include <string_view>

namespace zarventa {

// Marks a text that is kept in a constant and translated where it is shown (with Tr).
template <typename Text>
constexpr Text TrMark(Text english) {
    return english;
}

// The translation of `english`, UTF-8.
std::string Tr(const char* english);
// The same for a text held in UTF-16.
std::u16string Tr(std::u16string_view english);

// The form of `singular`/`plural` that fits `count` in the user's language.
std::string TrN(const char* singular, const char* plural, std::uint64_t count);
std::u16string TrN(std::u16string_view singular, std::u16string_view plural, std::uint64_t count);

// Picks the user's language from LANGUAGE, LC_ALL, LC_MESSAGES and LANG and the catalogue
// in `localeDirectory` (<dir>/<language>/LC_MESSAGES/zarventa.mo). Call once, first thing.
void StartTranslations(const std::string& localeDirectory);

// Shows English from now on: for output that scripts read, which must not change with
// the user's language.
void StopTranslations();

// Where the catalogues of a program in `programDirectory` lie: share/locale beside it
// (installed, or in the build tree, which has the same shape), else where the
// installation was configured.
std::string CatalogueDirectory(const std::string& programDirectory);

// The directory of the running program, from /proc/self/exe ("" when unknown).
std::string RunningProgramDirectory();

// The language of the catalogue in use ("de", "fr"), or "" when English is shown.
std::string CatalogueLanguage();

}  // namespace zarventa
