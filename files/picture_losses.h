#pragma once

// What a picture file holds that a carrier does not, so that saving it drops: a carrier
// keeps 8-bit red, green and blue for each pixel and nothing else. Read from the file's
// bytes alone, without decoding its pixels.

#include <cstdint>
#include <span>
#include <string>

namespace zarventa {

struct PictureLosses {
    bool deeperSamples = false;  // more than 8 bits per sample
    bool transparency = false;   // an alpha channel or a transparent colour
    bool colourSpace = false;    // gamma, chromaticities, sRGB intent or a colour profile
    bool metadata = false;       // Exif, text, time and other data beside the pixels

    bool Any() const { return deeperSamples || transparency || colourSpace || metadata; }
};

// What a PNG, JPEG or PBM/PGM/PPM file holds beyond a carrier; nothing for a bitmap or
// anything else.
PictureLosses LossesOnSaving(std::span<const std::uint8_t> file);

// One line that says what saving drops, lower case without a full stop, e.g. "the saved
// picture drops the 16-bit samples (it keeps 8 bits per channel) and the metadata (Exif,
// text)"; empty when nothing is dropped.
std::string SavingDropsText(const PictureLosses& losses);

}  // namespace zarventa
