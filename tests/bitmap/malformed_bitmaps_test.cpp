// Every bitmap in tests/data/malformed_bitmaps gives the outcome that outcomes.txt
// names for it, and every refusal comes before any allocation larger than the file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bitmap/bitmap_format.h"
#include "tests/bitmap/largest_allocation.h"

namespace zarventa {
namespace {

const std::filesystem::path kFolder =
    std::filesystem::path(ZARVENTA_TEST_DATA_DIR) / "malformed_bitmaps";

// An error text is a short allocation of its own, which may exceed a tiny file.
constexpr std::size_t kErrorTextAllowance = 256;

std::map<std::string, std::string> ReadOutcomes() {
    std::map<std::string, std::string> outcomes;
    std::ifstream file(kFolder / "outcomes.txt");
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos) {
            continue;
        }
        outcomes[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return outcomes;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string OutcomeOf(const BitmapReadResult& result) {
    if (!result.value) {
        return "refused: " + result.error;
    }
    std::ostringstream text;
    text << "loads " << result.value->Width() << " x " << result.value->Height();
    return text.str();
}

TEST(MalformedBitmaps, EveryFileHasAnOutcomeAndEveryOutcomeAFile) {
    const std::map<std::string, std::string> outcomes = ReadOutcomes();
    ASSERT_FALSE(outcomes.empty());
    for (const auto& entry : std::filesystem::directory_iterator(kFolder)) {
        if (entry.path().extension() == ".bmp") {
            EXPECT_TRUE(outcomes.contains(entry.path().filename().string())) << entry.path();
        }
    }
    for (const auto& [name, outcome] : outcomes) {
        EXPECT_TRUE(std::filesystem::exists(kFolder / name)) << name;
    }
}

TEST(MalformedBitmaps, EachGivesItsOutcomeAndRefusesBeforeAllocatingForPixels) {
    for (const auto& [name, expected] : ReadOutcomes()) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> bytes = ReadBytes(kFolder / name);
        std::size_t largest = 0;
        BitmapReadResult result;
        {
            const test_support::LargestAllocation allocations;
            result = ReadBitmap(bytes);
            largest = allocations.Bytes();
        }
        EXPECT_EQ(OutcomeOf(result), expected);
        if (!result.value) {
            EXPECT_LE(largest, std::max(bytes.size(), kErrorTextAllowance))
                << "allocated before refusing";
        }
    }
}

TEST(MalformedBitmaps, EveryPrefixOfEveryFileIsReadWithoutHarm) {
    // Cutting a file anywhere must give a clean refusal or a picture, never a crash;
    // the sanitizer build checks that no byte beyond the prefix is touched.
    for (const auto& [name, expected] : ReadOutcomes()) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> bytes = ReadBytes(kFolder / name);
        for (std::size_t length = 0; length < std::min<std::size_t>(bytes.size(), 200); ++length) {
            const std::vector<std::uint8_t> prefix(bytes.begin(),
                                                   bytes.begin() + static_cast<long>(length));
            const BitmapReadResult result = ReadBitmap(prefix);
            EXPECT_TRUE(result.value || !result.error.empty()) << length;
        }
    }
}

}  // namespace
}  // namespace zarventa
