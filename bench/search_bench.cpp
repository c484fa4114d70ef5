// The search without keyword on photo-like pictures (ImageMagick's plasma, with a hidden
// message), against sha256sum of the same bitmap file, side by side in one process:
// rounds alternate the two and the medians are compared. The search is what
// zarventa-cli search does before it looks for keywords: load the file, read every
// walk and score the exact readings; the keyword finding, which runs after it for the
// readings shown only, is timed apart. A 4000 x 3000 picture and a 1000 x 1000 one.
//   build/bench/search_bench [ROUNDS] [THREADS]
// Pictures that once made the search slow or large, each searched in a process of its
// own, with its time and its peak memory beyond the picture's own pixels:
//   build/bench/search_bench stress

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "codec/testing/noisy_carrier.h"
#include "commands/encode_command.h"
#include "commands/found_messages.h"
#include "commands/message_search.h"
#include "commands/testing/fake_host.h"
#include "commands/walk_readings.h"
#include "files/picture_file.h"
#include "tests/support/search_pictures.h"

namespace zarventa {
namespace {

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A plasma picture from ImageMagick, or our own photo-like one when it is missing.
CarrierImage PhotoLike(int width, int height, const QString& path) {
    QProcess convert;
    convert.start("convert", {"-seed", "7", "-size", QString("%1x%2").arg(width).arg(height),
                              "plasma:fractal", "-depth", "8", "BMP3:" + path});
    if (convert.waitForFinished(120000) && convert.exitCode() == 0) {
        if (FileResult<LoadedPicture> loaded = LoadPicture(path)) {
            return std::move(loaded.value->carrier);
        }
    }
    std::fprintf(stderr, "ImageMagick's convert failed; using a generated photo-like picture\n");
    return test_support::PhotoLikeCarrier(width, height);
}

void Measure(int width, int height, int rounds, unsigned threads, const QTemporaryDir& dir) {
    const QString path = dir.filePath(QString("plasma-%1x%2.bmp").arg(width).arg(height));
    test_support::FakeHost host;
    host.carrier = PhotoLike(width, height, path);
    host.keyword = u"Zr4!qP";
    host.message = u"The spare key is under the blue flower pot by the back door.";
    if (EncodeCommand(host) != EncodeOutcome::kComplete || !SaveBitmap(host.carrier, path)) {
        std::fprintf(stderr, "cannot prepare %s\n", path.toLocal8Bit().constData());
        std::exit(1);
    }
    // Processor time too, user and system, which a machine busy with other work does not
    // stretch as it stretches the time on the clock.
    const auto processorSeconds = [](int who) {
        rusage usage{};
        getrusage(who, &usage);
        const auto seconds = [](timeval t) {
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
        };
        return seconds(usage.ru_utime) + seconds(usage.ru_stime);
    };
    std::vector<double> hashes;
    std::vector<double> hashCpu;
    std::vector<double> searchCpu;
    std::vector<double> searches;
    std::vector<double> founds;
    bool foundFirst = true;
    std::uint64_t steps = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        const double childrenBefore = processorSeconds(RUSAGE_CHILDREN);
        timer.start();
        QProcess sha;
        sha.start("sha256sum", {path});
        if (!sha.waitForFinished(120000) || sha.exitCode() != 0) {
            std::fprintf(stderr, "sha256sum failed\n");
            std::exit(1);
        }
        hashes.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        hashCpu.push_back((processorSeconds(RUSAGE_CHILDREN) - childrenBefore) * 1e3);
        const double selfBefore = processorSeconds(RUSAGE_SELF);
        timer.start();
        const FileResult<LoadedPicture> loaded = LoadPicture(path);
        const SearchResult result =
            SearchHiddenMessages(loaded.value->carrier, {.threads = threads});
        searches.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        searchCpu.push_back((processorSeconds(RUSAGE_SELF) - selfBefore) * 1e3);
        steps = result.pixelCount;
        foundFirst =
            foundFirst && !result.likely.empty() && result.likely.front().message == host.message;
        timer.start();
        const FoundMessages found = FindHiddenMessages(loaded.value->carrier, {.threads = threads});
        founds.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    const double hash = Median(hashes);
    const double search = Median(searches);
    const double found = Median(founds);
    const double hashProcessor = Median(hashCpu);
    const double searchProcessor = Median(searchCpu);
    std::printf(
        "%d x %d: sha256sum %.1f ms, load + search %.1f ms (median of %d): %.1f x sha256sum, "
        "%.1f million steps per second; processor time %.1f ms against %.1f ms: %.1f x, "
        "%.1f x on each of %u cores; with keywords %.1f ms; message found first: %s\n",
        width, height, hash, search, rounds, search / hash,
        static_cast<double>(steps) / search / 1e3, searchProcessor, hashProcessor,
        searchProcessor / hashProcessor, searchProcessor / hashProcessor / SearchThreads(threads),
        SearchThreads(threads), found, foundFirst ? "yes" : "NO");
}

// Searches the picture that `make` gives in a child process and prints the time and the
// peak memory beyond the picture's pixels (4 bytes each).
template <typename Make>
void StressCase(const char* name, Make make) {
    const pid_t child = fork();
    if (child == 0) {
        const CarrierImage picture = make();
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        QElapsedTimer timer;
        timer.start();
        const SearchResult result = SearchHiddenMessages(picture);
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const double pixels = static_cast<double>(result.pixelCount);
        const double grown = static_cast<double>(after.ru_maxrss - before.ru_maxrss) * 1024;
        std::printf("%s: %.2f s, %.0f million steps per second, %" PRIu64
                    " exact readings; memory beyond the picture %.0f MB = %.2f bytes a pixel\n",
                    name, seconds, pixels / seconds / 1e6, result.exactCount, grown / 1e6,
                    grown / pixels);
        std::fflush(stdout);
        std::_Exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

// A colour that an Encode could have written as "*": on a picture of it every walk reads
// an empty message.
Colour AsteriskColour() {
    for (int m = 0; m < 250; ++m) {
        for (int p = m + 1; p < 256; ++p) {
            const Colour colour =
                ColourOf(static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(p),
                         static_cast<std::uint8_t>(p + 1 > 255 ? 255 : p + 1));
            if (ReadingOf(colour) == WalkReadings::Asterisk()) {
                return colour;
            }
        }
    }
    return 0;
}

void Stress() {
    StressCase("8000 x 6000 flat #333333",
               [] { return CarrierImage(8000, 6000, ColourOf(51, 51, 51)); });
    StressCase("1 x 20000000 noise", [] { return test_support::NoisyCarrier(1, 20000000); });
    StressCase("1 x 20000000 flat, every pixel reading an asterisk",
               [] { return CarrierImage(1, 20000000, AsteriskColour()); });
    StressCase("8000 x 6000 noise", [] { return test_support::NoisyCarrier(8000, 6000); });
}

}  // namespace
}  // namespace zarventa

int main(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "stress") {
        zarventa::Stress();
        return 0;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const unsigned threads = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 0;
    std::printf("threads: %u\n", zarventa::SearchThreads(threads));
    const QTemporaryDir dir;
    zarventa::Measure(4000, 3000, rounds, threads, dir);
    zarventa::Measure(1000, 1000, rounds, threads, dir);
    return 0;
}
