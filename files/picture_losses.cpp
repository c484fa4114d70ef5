/*
 * Works out which parts of a PNG, JPEG or PBM/PGM/PPM file a save would not keep, and words that
 * as one translated sentence. LossesOnSaving picks the format by the file's first bytes and hands
 * the whole file to one of three scanners, each filling the flags of a PictureLosses; any other
 * file gives no flags. SavingDropsText turns those flags into a single text, empty when nothing is
 * lost. The PNG and JPEG scanners stop at the first chunk or marker that claims more bytes than
 * remain, so a file cut short reports what came before the cut.
 */
#include "files/picture_losses.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "translation/text_fill.h"
#include "translation/translate.h"

namespace zarventa {
namespace {

// Big-endian, as PNG stores lengths; the caller makes sure four bytes follow `at`.
std::uint32_t ChunkLengthAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

bool FileStartsWith(std::span<const std::uint8_t> bytes, std::string_view start) {
    return bytes.size() >= start.size() &&
           std::memcmp(bytes.data(), start.data(), start.size()) == 0;
}

// The header's depth and colour type, and every chunk before the end, whole or not.
PictureLosses PngLosses(std::span<const std::uint8_t> png) {
    PictureLosses losses;
    constexpr std::size_t kDepthAt = 24;
    constexpr std::size_t kColourTypeAt = 25;
    // Signature (8), IHDR length and type (8), width and height (8) put the bit depth at byte 24
    // and the colour type at 25; a file of 25 bytes or fewer gives no flags.
    if (png.size() <= kColourTypeAt) {
        return losses;
    }
    // Colour types 4 (grey with alpha) and 6 (RGBA) carry this bit: 6 & 4 = 4, so transparency is
    // set.
    constexpr std::uint8_t kAlphaBit = 4;
    losses.deeperSamples = png[kDepthAt] == 16;
    losses.transparency = (png[kColourTypeAt] & kAlphaBit) != 0;
    constexpr std::string_view kColourChunks[] = {"gAMA", "cHRM", "sRGB", "iCCP",
                                                  "cICP", "mDCv", "cLLi", "sBIT"};
    // The chunks of the pixels themselves, a background colour for viewers, and the
    // pixels' physical size, which Qt's writers add to every PNG: nothing a user misses.
    constexpr std::string_view kPixelChunks[] = {"IHDR", "PLTE", "IDAT", "IEND",
                                                 "tRNS", "bKGD", "pHYs"};
    std::size_t at = 8;
    // Twelve bytes hold a chunk's length, type and CRC; the type is judged before the length is
    // checked, so a chunk whose data is cut short still counts.
    while (png.size() - at >= 12) {
        const std::uint32_t length = ChunkLengthAt(png, at);
        const std::string_view type(reinterpret_cast<const char*>(png.data() + at + 4), 4);
        if (type == "IEND") {
            break;
        }
        if (type == "tRNS") {
            losses.transparency = true;
        } else if (std::find(std::begin(kColourChunks), std::end(kColourChunks), type) !=
                   std::end(kColourChunks)) {
            losses.colourSpace = true;
        } else if (std::find(std::begin(kPixelChunks), std::end(kPixelChunks), type) ==
                   std::end(kPixelChunks)) {
            losses.metadata = true;  // text, eXIf, tIME and any other chunk
        }
        // Written as a subtraction from what remains, which the loop keeps at 12 or more, so it
        // cannot underflow.
        if (length > png.size() - at - 12) {
            break;
        }
        at += std::size_t{length} + 12;
    }
    return losses;
}

// The markers before the scan: APP2 "ICC_PROFILE" is a colour profile, any other APPn
// but the JFIF header, and a comment, are metadata.
PictureLosses JpegLosses(std::span<const std::uint8_t> jpeg) {
    PictureLosses losses;
    std::size_t at = 2;
    while (jpeg.size() - at >= 4 && jpeg[at] == 0xff) {
        const std::uint8_t marker = jpeg[at + 1];
        const std::size_t length = (std::size_t{jpeg[at + 2]} << 8) | jpeg[at + 3];
        constexpr std::uint8_t kStartOfScan = 0xda;
        // A segment's length counts its own two bytes, so below 2 is malformed; the scan stops at
        // SOS, where entropy-coded data begins.
        if (marker == kStartOfScan || length < 2 || length > jpeg.size() - at - 2) {
            break;
        }
        const std::span<const std::uint8_t> data = jpeg.subspan(at + 4, length - 2);
        constexpr std::uint8_t kApp0 = 0xe0;
        constexpr std::uint8_t kApp2 = 0xe2;
        constexpr std::uint8_t kApp15 = 0xef;
        constexpr std::uint8_t kComment = 0xfe;
        if (marker == kApp2 && FileStartsWith(data, std::string_view("ICC_PROFILE\0", 12))) {
            losses.colourSpace = true;
        } else if ((marker >= kApp0 && marker <= kApp15 &&
                    !(marker == kApp0 && FileStartsWith(data, std::string_view("JFIF\0", 5)))) ||
                   marker == kComment) {
            losses.metadata = true;
        }
        // The frames other than the baseline one may have 12 or 16 bits per sample.
        constexpr std::uint8_t kFirstExtendedFrame = 0xc1;
        constexpr std::uint8_t kLastExtendedFrame = 0xc3;
        // The first byte of a frame header is the sample precision.
        if (marker >= kFirstExtendedFrame && marker <= kLastExtendedFrame && !data.empty() &&
            data[0] > 8) {
            losses.deeperSamples = true;
        }
        at += 2 + length;
    }
    return losses;
}

// A PGM or PPM whose largest sample value is above 255.
PictureLosses PnmLosses(std::span<const std::uint8_t> pnm) {
    PictureLosses losses;
    // LossesOnSaving has already checked two bytes and a digit 1 to 6 here.
    if (pnm[1] == '1' || pnm[1] == '4') {
        return losses;  // PBM: one bit
    }
    // The first three header numbers are width, height and the largest sample value: "P6 640 480
    // 65535" gives 65535, above 255.
    std::vector<std::uint64_t> numbers;
    std::size_t at = 2;
    while (numbers.size() < 3 && at < pnm.size()) {
        const std::uint8_t c = pnm[at];
        if (c == '#') {
            while (at < pnm.size() && pnm[at] != '\n' && pnm[at] != '\r') {
                ++at;
            }
        } else if (c >= '0' && c <= '9') {
            std::uint64_t value = 0;
            // Digits stop being taken once the value reaches 2^20, so it cannot overflow, and a
            // capped value is still above 255.
            while (at < pnm.size() && pnm[at] >= '0' && pnm[at] <= '9' && value < (1U << 20)) {
                value = value * 10 + (pnm[at++] - '0');
            }
            numbers.push_back(value);
        } else {
            // Whitespace and any other byte are skipped.
            ++at;
        }
    }
    losses.deeperSamples = numbers.size() == 3 && numbers[2] > 255;
    return losses;
}

}  // namespace

PictureLosses LossesOnSaving(std::span<const std::uint8_t> file) {
    if (FileStartsWith(file, "\x89PNG\r\n\x1a\n")) {
        return PngLosses(file);
    }
    if (FileStartsWith(file, "\xff\xd8")) {
        return JpegLosses(file);
    }
    if (file.size() >= 2 && file[0] == 'P' && file[1] >= '1' && file[1] <= '6') {
        return PnmLosses(file);
    }
    return {};
}

std::string SavingDropsText(const PictureLosses& losses) {
    std::vector<std::string> dropped;
    if (losses.deeperSamples) {
        dropped.push_back(Tr("the 16-bit samples (it keeps 8 bits per channel)"));
    }
    if (losses.transparency) {
        dropped.push_back(Tr("the transparency (it is composed onto white)"));
    }
    if (losses.colourSpace) {
        dropped.push_back(Tr("the gamma and colour profile"));
    }
    if (losses.metadata) {
        dropped.push_back(Tr("the metadata (Exif, text, time)"));
    }
    if (dropped.empty()) {
        return {};
    }
    // TRANSLATORS: a list of what is dropped, "%1, %2" and "%1 and %2" put it together.
    std::string list = dropped.front();
    for (std::size_t i = 1; i < dropped.size(); ++i) {
        // Three items a, b, c give "a, b", then "a, b and c".
        list = Fill(i + 1 == dropped.size() ? Tr("%1 and %2") : Tr("%1, %2"), {list, dropped[i]});
    }
    return Fill(Tr("the saved picture drops %1"), {list});
}

}  // namespace zarventa
