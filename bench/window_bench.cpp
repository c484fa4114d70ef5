// Encode of a 100,000-character message into a 1000 x 1000 carrier: through the
// window's Encode Message on Qt's offscreen platform, against the same work through
// the command with a host that does nothing, in one process.
//   build/bench/window_bench
// WindowEncode/1 runs with the picture window open and its changes marked, as
// WindowEncode/0 without it; side by side and interleaved:
//   build/bench/window_bench --benchmark_filter=WindowEncode --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true --benchmark_min_time=1
// WindowEncode's max_gap_ms is the longest time between the starts of two hand-overs
// of events to Qt during a run (and from the run's start to the first one, and from
// the last one to the run's end).

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <stdexcept>

#include "codec/symbol_alphabet.h"
#include "codec/testing/noisy_carrier.h"
#include "commands/dialog_texts.h"
#include "commands/encode_command.h"
#include "commands/in_memory_host.h"
#include "platform/qt_text.h"
#include "platform/testing/fake_platform.h"
#include "platform/throttled_event_yield.h"
#include "ui/picture/picture_canvas.h"
#include "ui/picture/picture_window.h"
#include "ui/window/main_window.h"
#include "ui/window/window_command_host.h"

namespace zarventa {
namespace {

constexpr int kSide = 1000;
constexpr std::size_t kMessageLength = 100000;

// Every symbol of the alphabet but the asterisk, which could end the message early,
// with a line break now and then.
std::u16string LongMessage() {
    std::u16string symbols;
    for (const AlphabetEntry& entry : SymbolAlphabet::Entries()) {
        if (entry.symbol != u'*' && entry.symbol != u'\r') {
            symbols += entry.symbol;
        }
    }
    std::u16string message;
    while (message.size() < kMessageLength) {
        message += symbols;
        message += u"\r\n";
    }
    message.resize(kMessageLength);
    return message;
}

// Passes everything to the real yield and notes when events were handed over.
class GapMeasuringEventYield final : public EventYield {
  public:
    bool Due() override { return inner_.Due(); }
    void ProcessPending() override {
        NoteHandOver();
        inner_.ProcessPending();
    }

    void StartRun() {
        maxGapNs_ = 0;
        handOvers_ = 0;
        sinceLast_.start();
    }
    void EndRun() { NoteHandOver(); }
    double MaxGapMs() const { return static_cast<double>(maxGapNs_) / 1e6; }
    int HandOvers() const { return handOvers_; }

  private:
    void NoteHandOver() {
        maxGapNs_ = std::max(maxGapNs_, sinceLast_.nsecsElapsed());
        sinceLast_.start();
        ++handOvers_;
    }

    ThrottledEventYield inner_;
    QElapsedTimer sinceLast_;
    qint64 maxGapNs_ = 0;
    int handOvers_ = 0;
};

// The commands' host reduced to plain members.
class BareHost final : public InMemoryHost {
  public:
    BareHost() { keyword = u"Tamik"; }
    PixelAccess& Pixels() override { return carrier; }

    CarrierImage carrier;
};

void BareEncode(benchmark::State& state) {
    const CarrierImage carrier = test_support::NoisyCarrier(kSide, kSide, 1);
    const std::u16string message = LongMessage();
    BareHost host;
    for (auto _ : state) {
        state.PauseTiming();
        host.carrier = carrier;
        host.message = message;
        host.dialogs.clear();
        state.ResumeTiming();
        if (EncodeCommand(host) != EncodeOutcome::kComplete) {
            state.SkipWithError("the encode did not complete");
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kMessageLength));
}
BENCHMARK(BareEncode)->Unit(benchmark::kMillisecond)->MinTime(3);

void WindowEncode(benchmark::State& state) {
    const CarrierImage carrier = test_support::NoisyCarrier(kSide, kSide, 1);
    const std::u16string message = LongMessage();
    test_support::FakePlatform platform;
    GapMeasuringEventYield eventYield;
    MainWindow window(
        {platform.messageDialogs, platform.fileDialogs, eventYield, platform.documentViewer});
    window.show();
    if (state.range(0) == 1) {
        // The picture window open beside it, following the run with its changes marked.
        window.Actions().showPicture->trigger();
        window.findChild<PictureWindow*>()->Canvas().SetMarkingChanges(true);
    }
    QApplication::processEvents();
    double maxGapMs = 0;
    double handOvers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.ShowPicture(carrier);
        window.Host().ReplaceMessage(message);
        platform.messageDialogs.shown.clear();
        QApplication::processEvents();
        eventYield.StartRun();
        state.ResumeTiming();

        window.Actions().encode->trigger();

        state.PauseTiming();
        eventYield.EndRun();
        maxGapMs = std::max(maxGapMs, eventYield.MaxGapMs());
        handOvers += eventYield.HandOvers();
        if (platform.messageDialogs.shown.size() != 1 ||
            platform.messageDialogs.shown[0].text != QStringOf(texts::kEncodingComplete)) {
            state.SkipWithError("the encode did not complete");
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kMessageLength));
    state.counters["max_gap_ms"] = maxGapMs;
    state.counters["hand_overs_per_run"] = handOvers / static_cast<double>(state.iterations());
}
// Argument 1: with the picture window open, its changes marked.
BENCHMARK(WindowEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
}  // namespace zarventa
