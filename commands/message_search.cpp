#include "commands/message_search.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>
#include <utility>

#include "commands/message_score.h"
#include "commands/protected_search.h"
#include "commands/walk_readings.h"

namespace zarventa {
namespace {

constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
constexpr std::size_t kTerminatorLength = 3;

// The inverse of a modulo n, for a and n without a common factor.
std::uint64_t InverseModulo(std::uint64_t a, std::uint64_t n) {
    std::int64_t oldR = static_cast<std::int64_t>(a % n);
    std::int64_t r = static_cast<std::int64_t>(n);
    std::int64_t oldS = 1;
    std::int64_t s = 0;
    while (r != 0) {
        const std::int64_t q = oldR / r;
        oldR = std::exchange(r, oldR - q * r);
        oldS = std::exchange(s, oldS - q * s);
    }
    const auto modulus = static_cast<std::int64_t>(n);
    return static_cast<std::uint64_t>(((oldS % modulus) + modulus) % modulus);
}

// The positions whose readings end or decide walks: the asterisks, and the readings
// without a symbol.
struct Landmarks {
    std::vector<std::uint64_t> asterisks;
    std::vector<std::uint64_t> noSymbol;
};

Landmarks FindLandmarks(const WalkReadings& readings) {
    Landmarks marks;
    const ReadingIndex asterisk = WalkReadings::Asterisk();
    for (std::uint64_t i = 0; i < readings.Count(); ++i) {
        const ReadingIndex reading = readings.At(i);
        if (reading == asterisk) {
            marks.asterisks.push_back(i);
        } else if (!WalkReadings::HasSymbol(reading)) {
            marks.noSymbol.push_back(i);
        }
    }
    return marks;
}

class StepSearch {
  public:
    StepSearch(const WalkReadings& readings, const Landmarks& marks)
        : readings_(readings.Data()),
          count_(readings.Count()),
          marks_(marks),
          asterisk_(WalkReadings::Asterisk()),
          sparseCost_(marks.asterisks.size() + marks.noSymbol.size()) {}

    // The number of symbols that a decode with this step reads up to and with the
    // terminator, or nothing when it meets a reading without a symbol first or the walk
    // brings nothing new.
    std::optional<std::uint64_t> TerminatorEnd(std::uint64_t step) const {
        if (step == 0) {
            // Every symbol lies at position 0.
            return readings_[0] == asterisk_ ? std::optional<std::uint64_t>(kTerminatorLength)
                                             : std::nullopt;
        }
        // Most walks meet a reading without a symbol within a few dozen symbols: follow
        // the walk itself first.
        constexpr std::uint64_t kFirstStretch = 64;
        std::uint64_t position = 0;
        std::uint64_t run = 0;
        std::uint64_t read = 0;
        const auto walkUpTo = [&](std::uint64_t limit) -> std::optional<bool> {
            while (read < limit) {
                ++read;
                position += step;
                if (position >= count_) {
                    position -= count_;
                }
                const ReadingIndex reading = readings_[position];
                if (reading == asterisk_) {
                    if (++run == kTerminatorLength) {
                        return true;
                    }
                } else if (!WalkReadings::HasSymbol(reading)) {
                    return false;
                } else {
                    run = 0;
                }
            }
            return std::nullopt;
        };
        if (const auto ended = walkUpTo(kFirstStretch)) {
            return *ended ? std::optional(read) : std::nullopt;
        }
        // A decode reads at most one period and the symbols that complete a terminator;
        // past them the walk only repeats itself.
        const std::uint64_t common = std::gcd(step, count_);
        const std::uint64_t period = count_ / common;
        const std::uint64_t decodeLimit = period + kTerminatorLength - 1;
        if (const auto ended = walkUpTo(std::min(decodeLimit, kFirstStretch + sparseCost_))) {
            return *ended ? std::optional(read) : std::nullopt;
        }
        if (read >= decodeLimit) {
            return std::nullopt;
        }
        return FromLandmarks(step, common, period);
    }

  private:
    // For a long walk, where it meets each landmark: position p = k x step mod N for the
    // k from 1 to the period given by the inverse of step / g modulo N / g.
    std::optional<std::uint64_t> FromLandmarks(std::uint64_t step, std::uint64_t common,
                                               std::uint64_t period) const {
        const std::uint64_t inverse = InverseModulo(step / common, period);
        const auto symbolAt = [&](std::uint64_t position) {
            const std::uint64_t k = (position / common) % period * inverse % period;
            return k == 0 ? period : k;
        };
        std::uint64_t firstNoSymbol = kNever;
        for (const std::uint64_t position : marks_.noSymbol) {
            if (position % common == 0) {
                firstNoSymbol = std::min(firstNoSymbol, symbolAt(position));
            }
        }
        std::uint64_t firstEnd = kNever;
        for (const std::uint64_t position : marks_.asterisks) {
            if (position % common != 0) {
                continue;
            }
            const std::uint64_t second = (position + step) % count_;
            const std::uint64_t third = (second + step) % count_;
            if (readings_[second] == asterisk_ && readings_[third] == asterisk_) {
                firstEnd = std::min(firstEnd, symbolAt(position) + kTerminatorLength - 1);
            }
        }
        if (firstEnd == kNever || firstNoSymbol < firstEnd) {
            return std::nullopt;
        }
        return firstEnd;
    }

    const ReadingIndex* readings_;
    std::uint64_t count_;
    const Landmarks& marks_;
    ReadingIndex asterisk_;
    std::uint64_t sparseCost_;
};

std::u16string MessageOnWalk(const WalkReadings& readings, std::uint64_t step,
                             std::uint64_t terminatorEnd) {
    std::u16string message;
    std::uint64_t position = 0;
    for (std::uint64_t read = 0; read + kTerminatorLength < terminatorEnd; ++read) {
        position += step;
        if (position >= readings.Count()) {
            position -= readings.Count();
        }
        WalkReadings::AppendSymbol(readings.At(position), message);
    }
    return message;
}

bool Better(const SearchCandidate& a, const SearchCandidate& b) {
    if (a.score != b.score) {
        return a.score > b.score;
    }
    return a.step < b.step;
}

// What the threads found, sorted into likely and unlikely candidates.
class Findings {
  public:
    explicit Findings(std::size_t keptUnlikely) : keptUnlikely_(keptUnlikely) {}

    void Add(SearchCandidate candidate) {
        const std::scoped_lock lock(mutex_);
        if (candidate.score >= kLikelyMessageScore) {
            result_.likely.push_back(std::move(candidate));
            return;
        }
        ++result_.unlikelyCount;
        auto& unlikely = result_.unlikely;
        if (unlikely.size() < keptUnlikely_) {
            unlikely.push_back(std::move(candidate));
            return;
        }
        // Better orders best first, so its maximum is the worst kept.
        const auto worst = std::ranges::max_element(unlikely, Better);
        if (worst != unlikely.end() && Better(candidate, *worst)) {
            *worst = std::move(candidate);
        }
    }

    SearchResult Take() {
        std::ranges::sort(result_.likely, Better);
        std::ranges::sort(result_.unlikely, Better);
        return std::move(result_);
    }

  private:
    std::size_t keptUnlikely_;
    std::mutex mutex_;
    SearchResult result_;
};

}  // namespace

unsigned SearchThreads(unsigned requested) {
    if (requested != 0) {
        return requested;
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

SearchResult SearchHiddenMessages(const CarrierImage& picture, const SearchControl& control) {
    const unsigned threads = SearchThreads(control.threads);
    const WalkReadings readings(picture, threads);
    const std::uint64_t count = readings.Count();
    const Landmarks marks = FindLandmarks(readings);
    Findings findings(control.keptUnlikely);
    bool cancelled = false;
    if (!marks.asterisks.empty()) {
        const StepSearch search(readings, marks);
        constexpr std::uint64_t kStepsPerTask = 1 << 14;
        std::atomic<std::uint64_t> nextStep{0};
        std::atomic<bool> stopped{false};
        const auto work = [&] {
            while (!stopped.load(std::memory_order_relaxed)) {
                const std::uint64_t from = nextStep.fetch_add(kStepsPerTask);
                if (from >= count) {
                    return;
                }
                const std::uint64_t to = std::min(count, from + kStepsPerTask);
                for (std::uint64_t step = from; step < to; ++step) {
                    if (const auto end = search.TerminatorEnd(step)) {
                        std::u16string message = MessageOnWalk(readings, step, *end);
                        const double score = ScoreWithEnvelope(message, MessageScore(message));
                        findings.Add({step, std::move(message), *end, score});
                    }
                }
                if (control.stepsDone) {
                    control.stepsDone->fetch_add(to - from);
                }
                if (control.cancel && control.cancel->load()) {
                    stopped = true;
                }
            }
        };
        {
            std::vector<std::jthread> workers;
            for (unsigned i = 1; i < threads; ++i) {
                workers.emplace_back(work);
            }
            work();
        }
        cancelled = stopped.load();
    } else if (control.stepsDone) {
        control.stepsDone->store(count);
    }
    SearchResult result = findings.Take();
    result.pixelCount = count;
    result.cancelled = cancelled;
    return result;
}

}  // namespace zarventa
