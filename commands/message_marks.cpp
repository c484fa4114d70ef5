/*
 * Scans a message once, left to right, sorting each character or run into plain ASCII symbols,
 * asterisk runs, carriage returns or anything else. Each problem found goes to a MarkCollector,
 * which counts it, keeps the first `keep` marks in text order and remembers the first mark of each
 * kind. Refusing reads those in enum order.
 */
#include "commands/message_marks.h"

#include "codec/symbol_alphabet.h"
#include "commands/dialog_texts.h"
#include "commands/message_symbols.h"
#include "support/utf16.h"

namespace zarventa {
namespace {

// The ASCII characters that stand for themselves in the alphabet, looked up once: the
// scan runs at every keystroke. The asterisk and CR need the characters around them, so
// the scan takes them on its own.
struct PlainSymbols {
    std::array<bool, 128> isPlain{};
    PlainSymbols() {
        for (char16_t c = 0; c < 128; ++c) {
            // Each ASCII character is asked of CodeValueOf alone; the asterisk and CR are excluded
            // even if they have a code value, so they reach the scan's own branches.
            isPlain[c] = c != u'*' && c != u'\r' && CodeValueOf(std::u16string_view(&c, 1));
        }
    }
    // Anything from 128 up is never plain, so every non-ASCII unit ends in the unhideable branch.
    bool operator()(char16_t c) const { return c < 128 && isPlain[c]; }
};

class MarkCollector {
  public:
    MarkCollector(MessageMarks& marks, std::size_t keep) : marks_(marks), keep_(keep) {}

    void Add(MarkKind kind, std::size_t start, std::size_t length) {
        const MessageMark mark{start, length, kind};
        // Counting and first-of-kind go on after `kept` is full, so `count` and Refusing see every
        // mark even when `keep` is 0.
        if (marks_.kept.size() < keep_) {
            marks_.kept.push_back(mark);
        }
        ++marks_.count;
        auto& first = marks_.firstOfKind[static_cast<std::size_t>(kind)];
        if (!first) {
            first = mark;
        }
    }

  private:
    MessageMarks& marks_;
    std::size_t keep_;
};

}  // namespace

// The array is in MarkKind order, so the earliest kind wins wherever it sits in the text.
std::optional<MessageMark> MessageMarks::Refusing() const {
    for (const auto& first : firstOfKind) {
        if (first) {
            return first;
        }
    }
    return std::nullopt;
}

MessageMarks FindMessageMarks(std::u16string_view message, std::size_t keep) {
    static const PlainSymbols kPlain;
    MessageMarks marks;
    MarkCollector collector(marks, keep);
    const std::size_t size = message.size();
    std::size_t i = 0;
    while (i < size) {
        const char16_t c = message[i];
        if (kPlain(c)) {
            ++marks.symbols;
            ++i;
        } else if (c == u'*') {
            std::size_t end = i + 1;
            while (end < size && message[end] == u'*') {
                ++end;
            }
            const std::size_t run = end - i;
            marks.symbols += run;
            // A short run is marked only when it ends the message: "ab**" marks two asterisks from
            // 2, while "a**b" passes.
            if (run >= texts::kTerminator.size()) {
                collector.Add(MarkKind::kThreeAsterisks, i, run);
            } else if (end == size) {
                collector.Add(MarkKind::kTrailingAsterisk, i, run);
            }
            i = end;
        } else if (c == u'\r') {
            ++marks.symbols;  // hidden as a line break, with or without its LF
            if (i + 1 < size && message[i + 1] == u'\n') {
                i += 2;
            } else {
                collector.Add(MarkKind::kLoneCarriageReturn, i, 1);
                ++i;
            }
        } else {
            // An unpaired surrogate, or a high one at the very end, is marked alone as one unit.
            const bool pair = IsHighSurrogate(c) && i + 1 < size && IsLowSurrogate(message[i + 1]);
            const std::size_t length = pair ? 2 : 1;
            collector.Add(MarkKind::kUnhideableCharacter, i, length);
            i += length;
        }
    }
    return marks;
}

}  // namespace zarventa
