// A long message of one paragraph against the same text in short lines, in the real
// window on Qt's offscreen platform:
//   build/bench/long_message_bench --benchmark_repetitions=3
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// (one command line). The arguments are the message's size in MiB of characters and
// its shape: 0 one paragraph, 1 lines of 70 characters.
// EncodeStart: from Encode Message to the first hand-over of events (the first
// caption); its exit_ms counter is the time from Exit, chosen then, to the window being
// gone.
// Keystroke: a typed character and its Backspace in the middle of the message, each
// shown, with the length counter and the live checks following.
// Exit: closing the idle window with the message in it until the window is gone.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "bench/window_with_message.h"
#include "codec/carrier_image.h"
#include "codec/pixel_access.h"
#include "commands/encode_refusal.h"
#include "commands/message_marks.h"
#include "platform/testing/fake_platform.h"
#include "platform/throttled_event_yield.h"
#include "ui/window/main_window.h"
#include "ui/window/window_command_host.h"

namespace zarventa {
namespace {

std::u16string Message(std::size_t mebibytes, bool lines) {
    const std::u16string words = u"Meet me at the old mill at noon and bring the papers ";
    const std::size_t length = mebibytes << 20U;
    std::u16string message;
    message.reserve(length);
    std::size_t lineLength = 0;
    while (message.size() < length) {
        message += words;
        lineLength += words.size();
        if (lines && lineLength >= 70) {
            message += u"\r\n";
            lineLength = 0;
        }
    }
    message.resize(length);
    if (message.back() == u'\r') {
        message.back() = u'x';
    }
    return message;
}

// A picture's size without its pixels: the checks before an encode read only the size.
class PictureSize final : public PixelAccess {
  public:
    explicit PictureSize(std::int32_t side) : side_(side) {}
    std::int32_t Width() const override { return side_; }
    std::int32_t Height() const override { return side_; }
    Colour ColourAtIndex(std::uint64_t /*index*/) const override { return 0; }
    void SetColourAtIndex(std::uint64_t /*index*/, Colour /*colour*/) override {}

  private:
    std::int32_t side_;
};

// A carrier that takes the whole message with the default keyword. The sizes are tried
// without pixels, since a search through many sizes of a 16 MiB message would otherwise
// fill gigabytes.
CarrierImage CarrierFor(const std::u16string& message) {
    const MessageMarks marks = FindMessageMarks(message, 0);
    for (auto side = static_cast<int>(std::sqrt(static_cast<double>(message.size() + 3)));;
         side += 16) {
        const PictureSize size(side);
        if (!EncodeRefusalFrom(RoomForKeyword(u"Tamik", size), message, marks, size)) {
            return CarrierImage(side, side);
        }
    }
}

// The real yield; at its first hand-over it notes the time and chooses Exit.
class ExitAtFirstHandOver final : public EventYield {
  public:
    explicit ExitAtFirstHandOver(QElapsedTimer& clock) : clock_(clock) {}
    bool Due() override { return inner_.Due(); }
    void ProcessPending() override {
        if (!firstHandOverNs_) {
            firstHandOverNs_ = clock_.nsecsElapsed();
            if (window_ != nullptr) {
                window_->Actions().exit->trigger();
            }
        }
        inner_.ProcessPending();
    }

    MainWindow* window_ = nullptr;
    std::optional<qint64> firstHandOverNs_;

  private:
    ThrottledEventYield inner_;
    QElapsedTimer& clock_;
};

double Ms(qint64 ns) {
    return static_cast<double>(ns) / 1e6;
}

void EncodeStart(benchmark::State& state) {
    const std::u16string message =
        Message(static_cast<std::size_t>(state.range(0)), state.range(1) == 1);
    const CarrierImage carrier = CarrierFor(message);
    test_support::FakePlatform platform;
    double startMs = 0;
    double exitMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QElapsedTimer clock;
        ExitAtFirstHandOver eventYield(clock);
        auto window = std::make_unique<MainWindow>(PlatformServices{
            platform.messageDialogs, platform.fileDialogs, eventYield, platform.documentViewer});
        eventYield.window_ = window.get();
        window->show();
        window->ShowPicture(carrier);
        window->Host().ReplaceMessage(message);
        QApplication::processEvents();
        state.ResumeTiming();

        clock.start();
        window->Actions().encode->trigger();
        window.reset();
        const qint64 endNs = clock.nsecsElapsed();

        state.PauseTiming();
        if (!eventYield.firstHandOverNs_) {
            state.SkipWithError("the encode handed no events over");
            break;
        }
        startMs += Ms(*eventYield.firstHandOverNs_);
        exitMs += Ms(endNs - *eventYield.firstHandOverNs_);
        state.ResumeTiming();
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["start_ms"] = startMs / runs;
    state.counters["exit_ms"] = exitMs / runs;
}

void Keystroke(benchmark::State& state) {
    WindowWithMessage window(
        Message(static_cast<std::size_t>(state.range(0)), state.range(1) == 1));
    for (auto _ : state) {
        QTest::keyClick(&window.Box(), Qt::Key_A);
        QApplication::processEvents();
        QTest::keyClick(&window.Box(), Qt::Key_Backspace);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(2 * state.iterations());
}

void Exit(benchmark::State& state) {
    const std::u16string message =
        Message(static_cast<std::size_t>(state.range(0)), state.range(1) == 1);
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<WindowWithMessage>(message);
        state.ResumeTiming();
        window->Exit();
    }
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"MiB", "lines"})->Unit(benchmark::kMillisecond);
    for (const int mebibytes : {1, 16}) {
        for (const int lines : {0, 1}) {
            benchmark->Args({mebibytes, lines});
        }
    }
}

BENCHMARK(EncodeStart)->Apply(Sizes)->Iterations(1);
BENCHMARK(Keystroke)->Apply(Sizes)->MinTime(0.5);
BENCHMARK(Exit)->Apply(Sizes)->Iterations(1);

}  // namespace
}  // namespace zarventa
