#include "commands/message_search.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>
#include <utility>

#include "commands/message_score.h"
#include "commands/pixel_evidence.h"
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

// The positions whose readings end or decide walks: the asterisks, and the pixels that no
// Encode writes. Gathered only when a walk runs long, which few pictures have.
struct Landmarks {
    std::vector<std::uint64_t> asterisks;
    std::vector<std::uint64_t> unwritten;
};

Landmarks FindLandmarks(const WalkReadings& readings) {
    Landmarks marks;
    marks.asterisks.reserve(readings.AsteriskCount());
    marks.unwritten.reserve(readings.UnwrittenCount());
    for (std::uint64_t i = 0; i < readings.Count(); ++i) {
        const std::uint8_t walkClass = readings.WalkClass(i);
        if (walkClass == WalkReadings::kWalkAsterisk) {
            marks.asterisks.push_back(i);
        } else if (walkClass == WalkReadings::kWalkEnds) {
            marks.unwritten.push_back(i);
        }
    }
    return marks;
}

// Where a walk stands after `read` symbols: its position and how many asterisks it has
// just read in a row.
struct WalkState {
    std::uint64_t position = 0;
    std::uint64_t run = 0;
    std::uint64_t read = 0;
};

class StepSearch {
  public:
    StepSearch(const WalkReadings& readings, const std::atomic<bool>* cancel)
        : walkReadings_(readings),
          count_(readings.Count()),
          sparseCost_(readings.AsteriskCount() + readings.UnwrittenCount()),
          cancel_(cancel) {}

    // The number of symbols that a decode with this step reads up to and with the
    // terminator, or nothing when it meets a pixel that no Encode writes first or the walk
    // brings nothing new.
    // `from` is where the walk stands when it has been followed that far already.
    std::optional<std::uint64_t> TerminatorEnd(std::uint64_t step, WalkState from = {}) const {
        if (step == 0) {
            // Every symbol lies at position 0.
            return IsAsterisk(0) ? std::optional<std::uint64_t>(kTerminatorLength) : std::nullopt;
        }
        // Most walks meet a pixel that no Encode writes within a few dozen symbols:
        // follow the walk itself first.
        constexpr std::uint64_t kFirstStretch = 64;
        std::uint64_t position = from.position;
        std::uint64_t run = from.run;
        std::uint64_t read = from.read;
        const auto walkUpTo = [&](std::uint64_t limit) -> std::optional<bool> {
            while (read < limit) {
                ++read;
                position += step;
                if (position >= count_) {
                    position -= count_;
                }
                const std::uint8_t walkClass = walkReadings_.WalkClass(position);
                if (walkClass == WalkReadings::kWalkAsterisk) {
                    if (++run == kTerminatorLength) {
                        return true;
                    }
                } else if (walkClass == WalkReadings::kWalkEnds) {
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

    // How far a walk is followed directly before the landmarks take over: past as many
    // symbols as there are landmarks.
    std::uint64_t DirectStretch() const { return 64 + sparseCost_; }

  private:
    // For a long walk, where it meets each landmark: position p = k x step mod N for the
    // k from 1 to the period given by the inverse of step / g modulo N / g.
    std::optional<std::uint64_t> FromLandmarks(std::uint64_t step, std::uint64_t common,
                                               std::uint64_t period) const {
        std::call_once(marksGathered_, [this] { marks_ = FindLandmarks(walkReadings_); });
        const std::uint64_t inverse = InverseModulo(step / common, period);
        const auto symbolAt = [&](std::uint64_t position) {
            const std::uint64_t k = (position / common) % period * inverse % period;
            return k == 0 ? period : k;
        };
        std::uint64_t firstNoSymbol = kNever;
        std::uint64_t seen = 0;
        for (const std::uint64_t position : marks_.unwritten) {
            if (++seen % kCancelCheck == 0 && Cancelled()) {
                return std::nullopt;
            }
            if (position % common == 0) {
                firstNoSymbol = std::min(firstNoSymbol, symbolAt(position));
            }
        }
        std::uint64_t firstEnd = kNever;
        for (const std::uint64_t position : marks_.asterisks) {
            if (++seen % kCancelCheck == 0 && Cancelled()) {
                return std::nullopt;
            }
            if (position % common != 0) {
                continue;
            }
            const std::uint64_t second = (position + step) % count_;
            const std::uint64_t third = (second + step) % count_;
            if (IsAsterisk(second) && IsAsterisk(third)) {
                firstEnd = std::min(firstEnd, symbolAt(position) + kTerminatorLength - 1);
            }
        }
        if (firstEnd == kNever || firstNoSymbol < firstEnd) {
            return std::nullopt;
        }
        return firstEnd;
    }

    bool IsAsterisk(std::uint64_t position) const {
        return walkReadings_.WalkClass(position) == WalkReadings::kWalkAsterisk;
    }

    bool Cancelled() const {
        return cancel_ != nullptr && cancel_->load(std::memory_order_relaxed);
    }

    static constexpr std::uint64_t kCancelCheck = std::uint64_t{1} << 20;

    const WalkReadings& walkReadings_;
    std::uint64_t count_;
    std::uint64_t sparseCost_;
    const std::atomic<bool>* cancel_;
    mutable std::once_flag marksGathered_;
    mutable Landmarks marks_;
};

// The message, and its score from its text and from every pixel it was read from.
SearchCandidate ScoredReading(const WalkReadings& readings, const PixelEvidence& evidence,
                              std::uint64_t step, std::uint64_t terminatorEnd) {
    SearchCandidate candidate{step, {}, terminatorEnd};
    std::uint64_t position = 0;
    for (std::uint64_t read = 1; read <= terminatorEnd; ++read) {
        position += step;
        if (position >= readings.Count()) {
            position -= readings.Count();
        }
        if (read + kTerminatorLength <= terminatorEnd) {
            WalkReadings::AppendSymbol(readings.At(position), candidate.message);
        }
        candidate.pixelBits += evidence.Bits(position);
    }
    candidate.textBits = TextBits(candidate.message);
    candidate.score = candidate.pixelBits + candidate.textBits;
    return candidate;
}

bool Better(const SearchCandidate& a, const SearchCandidate& b) {
    if (a.score != b.score) {
        return a.score > b.score;
    }
    return a.step < b.step;
}

// The best `most` candidates: a heap whose top is the worst kept.
class BestReadings {
  public:
    explicit BestReadings(std::size_t most) : most_(most) {}

    void Add(SearchCandidate candidate) {
        if (most_ == 0) {
            return;
        }
        if (kept_.size() == most_) {
            if (!Better(candidate, kept_.front())) {
                return;
            }
            std::ranges::pop_heap(kept_, Better);
            kept_.pop_back();
        }
        kept_.push_back(std::move(candidate));
        std::ranges::push_heap(kept_, Better);
    }

    std::vector<SearchCandidate>& Kept() { return kept_; }

  private:
    std::size_t most_;
    std::vector<SearchCandidate> kept_;
};

// What one thread found: the readings that can be called written whatever their number,
// and the best of the others.
struct ThreadFindings {
    explicit ThreadFindings(std::size_t keptUnlikely)
        : strong(kKeptWrittenReadings), weak(keptUnlikely) {}

    void Add(SearchCandidate candidate) {
        ++exact;
        if (candidate.score >= WrittenThresholdBits(1)) {
            strong.Add(std::move(candidate));
        } else {
            weak.Add(std::move(candidate));
        }
    }

    std::uint64_t exact = 0;
    BestReadings strong;
    BestReadings weak;
};

// Reads the next kSymbols positions of the first `alive` walks: their classes, two bits
// each from the lowest, into `classes`, and where each walk then stands into `positions`.
// The reads of one walk and the next do not wait for each other, so that the processor
// has many of them under way at once.
template <unsigned kSymbols, typename Position>
void ReadRound(const WalkReadings& readings, Position count, Position* positions,
               const Position* steps, std::uint8_t* classes, std::size_t alive) {
    for (std::size_t i = 0; i < alive; ++i) {
        Position position = positions[i];
        const Position step = steps[i];
        unsigned read = 0;
        for (unsigned symbol = 0; symbol < kSymbols; ++symbol) {
            // position + step < 2 count, which Position holds.
            position += step;
            position -= position >= count ? count : 0;
            read |= unsigned{readings.WalkClass(position)} << (2 * symbol);
        }
        positions[i] = position;
        classes[i] = static_cast<std::uint8_t>(read);
    }
}

// Walks the steps from `from` to `to` together, four symbols of every walk at a time, up
// to `stretch` symbols: the k-th symbols of neighbouring steps lie k positions apart, so
// the table is read in strides that the processor fetches ahead, and most walks end within
// a few dozen symbols. A walk that reads an asterisk looks at the next two symbols at once
// for the rest of a terminator: whether it has one there does not depend on when it is
// looked at. Positions fit `Position` (32 bits for pictures of up to 2^31 pixels, which
// halves what the walks keep). Gives the steps whose walk goes on, with where each stands.
template <typename Position, typename OnEnd>
std::vector<std::pair<std::uint64_t, WalkState>> WalkTogether(const WalkReadings& readings,
                                                              std::uint64_t from, std::uint64_t to,
                                                              std::uint64_t stretch, OnEnd onEnd) {
    constexpr unsigned kRound = 4;
    const auto count = static_cast<Position>(readings.Count());
    const std::size_t walks = to - from;
    std::vector<Position> positions(walks, 0);
    std::vector<Position> steps(walks);
    for (std::size_t i = 0; i < walks; ++i) {
        steps[i] = static_cast<Position>(from + i);
    }
    std::vector<std::uint8_t> classes(walks);
    const auto next = [count](Position position, Position step) {
        position += step;
        return static_cast<Position>(position - (position >= count ? count : 0));
    };
    const auto isAsteriskAt = [&](Position position) {
        return readings.WalkClass(position) == WalkReadings::kWalkAsterisk;
    };
    const auto isAsterisk = [&](std::uint64_t symbol, Position step) {
        // symbol <= stretch + 2 and step < count keep the product far within 64 bits.
        const std::uint64_t position = symbol * step % count;
        return readings.WalkClass(position) == WalkReadings::kWalkAsterisk;
    };
    std::size_t alive = walks;
    std::uint64_t read = 0;
    while (alive > 0 && read < stretch) {
        const unsigned symbols = stretch - read >= kRound ? kRound : 1;
        if (symbols == kRound) {
            ReadRound<kRound>(readings, count, positions.data(), steps.data(), classes.data(),
                              alive);
        } else {
            ReadRound<1>(readings, count, positions.data(), steps.data(), classes.data(), alive);
        }
        // The low bit of each symbol's class alone marks an asterisk, both bits clear a
        // pixel that no Encode writes.
        const unsigned lowBits = 0x55U >> (2 * (kRound - symbols));
        std::size_t kept = 0;
        for (std::size_t i = 0; i < alive; ++i) {
            const unsigned roundClasses = classes[i];
            const unsigned low = roundClasses & lowBits;
            const unsigned high = (roundClasses >> 1) & lowBits;
            const Position step = steps[i];
            if ((low & ~high) != 0) [[unlikely]] {
                // The symbols in order, up to the first that ends the walk; where the round
                // began, stepped forward.
                Position position = positions[i];
                for (unsigned back = 0; back < symbols; ++back) {
                    position = position >= step ? position - step : position + (count - step);
                }
                bool ended = false;
                for (unsigned symbol = 0; symbol < symbols && !ended; ++symbol) {
                    const unsigned walkClass = (roundClasses >> (2 * symbol)) & 3U;
                    position = next(position, step);
                    if (walkClass == WalkReadings::kWalkEnds) {
                        ended = true;
                    } else if (walkClass == WalkReadings::kWalkAsterisk &&
                               isAsteriskAt(next(position, step)) &&
                               isAsteriskAt(next(next(position, step), step))) {
                        onEnd(std::uint64_t{step}, read + symbol + kTerminatorLength);
                        ended = true;
                    }
                }
                if (ended) {
                    continue;
                }
            }
            positions[kept] = positions[i];
            steps[kept] = step;
            // Kept unless a pixel is one that no Encode writes; written without a branch,
            // since about one walk in four ends within four symbols.
            kept += (low | high) == lowBits ? 1 : 0;
        }
        read += symbols;
        alive = kept;
    }
    std::vector<std::pair<std::uint64_t, WalkState>> going;
    going.reserve(alive);
    for (std::size_t i = 0; i < alive; ++i) {
        // How many asterisks the walk has just read in a row (fewer than a terminator's).
        std::uint64_t run = 0;
        while (run < kTerminatorLength - 1 && run < read && isAsterisk(read - run, steps[i])) {
            ++run;
        }
        going.push_back({steps[i], {positions[i], run, read}});
    }
    return going;
}

}  // namespace

unsigned SearchThreads(unsigned requested) {
    if (requested != 0) {
        return requested;
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

SearchResult SearchHiddenMessages(const CarrierImage& picture, const SearchControl& control) {
    const unsigned threads = SearchThreads(control.threads);
    const auto cancelled = [&] {
        return control.cancel != nullptr && control.cancel->load(std::memory_order_relaxed);
    };
    const WalkReadings readings(picture, threads, control.cancel);
    const std::uint64_t count = readings.Count();
    SearchResult result;
    result.pixelCount = count;
    std::vector<ThreadFindings> found;
    if (readings.AsteriskCount() > 0 && !cancelled()) {
        // Learnt by the first thread that scores a reading, while the others walk on: most
        // steps never need it, and a picture may have no reading at all.
        std::optional<PixelEvidence> evidence;
        std::once_flag evidenceLearnt;
        const StepSearch search(readings, control.cancel);
        constexpr std::uint64_t kStepsPerTask = 1 << 12;
        std::atomic<std::uint64_t> nextStep{0};
        found.reserve(threads);
        for (unsigned i = 0; i < threads; ++i) {
            found.emplace_back(control.keptUnlikely);
        }
        const auto work = [&](ThreadFindings& mine) {
            while (!cancelled()) {
                const std::uint64_t from = nextStep.fetch_add(kStepsPerTask);
                if (from >= count) {
                    return;
                }
                const std::uint64_t to = std::min(count, from + kStepsPerTask);
                const auto onEnd = [&](std::uint64_t step, std::uint64_t end) {
                    std::call_once(evidenceLearnt, [&] { evidence.emplace(picture, readings); });
                    mine.Add(ScoredReading(readings, *evidence, step, end));
                };
                // Together as long as the walks run in photographs; longer walks, as on
                // a flat area, go on alone, where landmarks bound their cost.
                constexpr std::uint64_t kLongestTogether = 1024;
                const std::uint64_t stretch = std::min(kLongestTogether, search.DirectStretch());
                const auto going =
                    count <= std::numeric_limits<std::uint32_t>::max() / 2
                        ? WalkTogether<std::uint32_t>(readings, from, to, stretch, onEnd)
                        : WalkTogether<std::uint64_t>(readings, from, to, stretch, onEnd);
                for (const auto& [step, state] : going) {
                    if (const auto end = search.TerminatorEnd(step, state)) {
                        onEnd(step, *end);
                    }
                }
                if (control.stepsDone) {
                    control.stepsDone->fetch_add(to - from);
                }
            }
        };
        std::vector<std::jthread> workers;
        for (unsigned i = 1; i < threads; ++i) {
            workers.emplace_back(work, std::ref(found[i]));
        }
        work(found[0]);
    } else if (control.stepsDone && !cancelled()) {
        control.stepsDone->store(count);
    }
    result.cancelled = cancelled();
    std::vector<SearchCandidate> all;
    for (ThreadFindings& mine : found) {
        result.exactCount += mine.exact;
        for (BestReadings* list : {&mine.strong, &mine.weak}) {
            std::ranges::move(list->Kept(), std::back_inserter(all));
        }
    }
    std::ranges::sort(all, Better);
    result.writtenFromBits = WrittenThresholdBits(result.exactCount);
    for (SearchCandidate& candidate : all) {
        if (candidate.score >= result.writtenFromBits &&
            result.likely.size() < kKeptWrittenReadings) {
            result.likely.push_back(std::move(candidate));
        } else if (result.unlikely.size() < control.keptUnlikely) {
            result.unlikely.push_back(std::move(candidate));
        }
    }
    result.unlikelyCount = result.exactCount - result.likely.size();
    return result;
}

}  // namespace zarventa
