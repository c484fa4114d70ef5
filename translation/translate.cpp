#include "translation/translate.h"

#include <libintl.h>
#include <locale.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace zarventa {
namespace {

constexpr char kDomain[] = "zarventa";

// The texts are UTF-8 in the catalogue and UTF-16 in the commands: both conversions
// handle every code point, so a translated text never loses a character.
std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The catalogue is ours and valid UTF-8 (msgfmt --check), so no byte is checked twice.
std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1   ? lead
                     : length == 2 ? lead & 0x1F
                     : length == 3 ? lead & 0x0F
                                   : lead & 0x07;
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += length;
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

unsigned long CountForGettext(std::uint64_t count) {
    // Large counts take the form of a large number, which every plural rule gives the
    // same form as the count itself.
    constexpr std::uint64_t kLargest = 1000000000;
    return static_cast<unsigned long>(count > kLargest ? kLargest + count % kLargest : count);
}

}  // namespace

std::string Tr(const char* english) {
    return ::dgettext(kDomain, english);
}

std::u16string Tr(std::u16string_view english) {
    const std::string key = ToUtf8(english);
    const char* translated = ::dgettext(kDomain, key.c_str());
    return translated == key.c_str() ? std::u16string(english) : ToUtf16(translated);
}

std::string TrN(const char* singular, const char* plural, std::uint64_t count) {
    return ::dngettext(kDomain, singular, plural, CountForGettext(count));
}

std::u16string TrN(std::u16string_view singular, std::u16string_view plural, std::uint64_t count) {
    const std::string one = ToUtf8(singular);
    const std::string many = ToUtf8(plural);
    return ToUtf16(::dngettext(kDomain, one.c_str(), many.c_str(), CountForGettext(count)));
}

void StartTranslations(const std::string& localeDirectory) {
    // Only the messages' category: numbers, sorting and character classes stay as the
    // program has always read and written them.
    ::setlocale(LC_MESSAGES, "");
    ::bindtextdomain(kDomain, localeDirectory.c_str());
    ::bind_textdomain_codeset(kDomain, "UTF-8");
}

void StopTranslations() {
    // In the "C" locale gettext gives every text as it stands, LANGUAGE included.
    ::setlocale(LC_MESSAGES, "C");
}

std::string CatalogueDirectory(const std::string& programDirectory) {
    std::error_code error;
    if (!programDirectory.empty()) {
        const std::filesystem::path beside =
            std::filesystem::path(programDirectory) / ZARVENTA_LOCALE_DIR_FROM_BIN_DIR;
        if (std::filesystem::is_directory(beside, error)) {
            return beside.lexically_normal().string();
        }
    }
    return ZARVENTA_INSTALLED_LOCALE_DIR;
}

std::string RunningProgramDirectory() {
    std::array<char, 4096> path{};
    const ssize_t size = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (size <= 0) {
        return {};
    }
    return std::filesystem::path(std::string(path.data(), static_cast<std::size_t>(size)))
        .parent_path()
        .string();
}

std::string CatalogueLanguage() {
    // The catalogue's header (the translation of "") names its language; no catalogue,
    // no header.
    const char* header = ::dgettext(kDomain, "");
    const char* field = header == nullptr ? nullptr : std::strstr(header, "Language: ");
    if (field == nullptr) {
        return {};
    }
    field += std::strlen("Language: ");
    return std::string(field, std::strcspn(field, "\n"));
}

}  // namespace zarventa
