// What the window does after a keystroke in a 100,000-character message: the length
// counter, the marks under what cannot be hidden and the counter's colour and tooltip,
// on Qt's offscreen platform (painting aside: nothing is painted here).
//   build/bench/live_check_bench --benchmark_repetitions=15
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// (one command line).
// Update/N: the update itself with nothing typed since the last one (the window's copy of
// the message and the marks follow the edits, so only the counter, the marks put together
// and the tooltip are left), for messages with N places that cannot be hidden.
// Keystroke/N/checked and Keystroke/N/unchecked: a whole typed character and its
// Backspace through Qt's key handling, with and without the checks, side by side.

#include <benchmark/benchmark.h>

#include <QTest>
#include <string>

#include "bench/window_with_message.h"
#include "ui/message/live_message_check.h"

namespace zarventa {
namespace {

constexpr std::size_t kMessageLength = 100000;

// Words and line breaks, with `marks` characters that cannot be hidden spread evenly.
std::u16string Message(std::size_t marks) {
    const std::u16string words = u"Meet me at the old mill at noon, and bring the papers!\r\n";
    std::u16string message;
    while (message.size() < kMessageLength) {
        message += words;
    }
    message.resize(kMessageLength);
    if (message.back() == u'\r') {
        message.back() = u'x';
    }
    for (std::size_t i = 0; i < marks; ++i) {
        const std::size_t at = i * (kMessageLength / marks);
        if (message[at] != u'\r' && message[at] != u'\n') {
            message[at] = u';';
        }
    }
    return message;
}

void Update(benchmark::State& state) {
    WindowWithMessage window(Message(static_cast<std::size_t>(state.range(0))));
    QTest::keyClick(&window.Box(), Qt::Key_A);
    for (auto _ : state) {
        window.Get().Host().TakeMessageFromBox();
        window.Get().LiveCheck().Update();
    }
}
BENCHMARK(Update)->Arg(0)->Arg(1000)->Arg(kMessageLength)->Unit(benchmark::kMicrosecond);

void Keystroke(benchmark::State& state) {
    WindowWithMessage window(Message(static_cast<std::size_t>(state.range(0))));
    if (state.range(1) == 0) {
        // The checks take what they show away and no longer follow the message box.
        window.Get().LiveCheck().Clear();
        QObject::disconnect(&window.Box(), nullptr, &window.Get().LiveCheck(), nullptr);
    }
    for (auto _ : state) {
        QTest::keyClick(&window.Box(), Qt::Key_A);
        QTest::keyClick(&window.Box(), Qt::Key_Backspace);
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(Keystroke)
    ->ArgsProduct({{0, 1000}, {1, 0}})
    ->ArgNames({"marks", "checked"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zarventa
