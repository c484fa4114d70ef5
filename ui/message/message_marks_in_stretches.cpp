#include "ui/message/message_marks_in_stretches.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace zarventa {
namespace {

constexpr std::size_t kStretchLength = std::size_t{1} << 16U;

// The characters after which a stretch may end: those that FindMessageMarks takes as one
// symbol without a mark when they stand alone, and so without looking at their neighbours.
// All of them are ASCII.
class StandsForItself {
  public:
    StandsForItself() {
        for (char16_t c = 0; c < 128; ++c) {
            const MessageMarks alone = FindMessageMarks(std::u16string_view(&c, 1), 0);
            plain_[c] = alone.count == 0 && alone.symbols == 1;
        }
    }
    bool operator()(char16_t c) const { return c < 128 && plain_[c]; }

  private:
    std::array<bool, 128> plain_{};
};

// The first place at or after `from`, and before `to`, where a stretch may end; `to`
// when there is none.
std::size_t StretchEnd(std::u16string_view message, std::size_t from, std::size_t to) {
    static const StandsForItself kStandsForItself;
    for (std::size_t end = std::max<std::size_t>(from, 1); end < to; ++end) {
        if (kStandsForItself(message[end - 1])) {
            return end;
        }
    }
    return to;
}

MessageMark Moved(MessageMark mark, std::size_t by) {
    mark.start += by;
    return mark;
}

}  // namespace

MessageMarks MessageMarksInStretches::Marks(std::u16string_view message,
                                            const std::optional<EditedStretch>& edit) {
    const bool follows = scanned_ && edit && edit->start + edit->removed <= length_ &&
                         length_ - edit->removed + edit->added == message.size();
    if (!follows) {
        stretches_ = Scan(message, 0, message.size());
    } else if (edit->removed != 0 || edit->added != 0) {
        // The stretches that the edit touches, with the one after it when the edit reaches
        // its start: the character before that start may have changed.
        const std::size_t editEnd = edit->start + edit->removed;
        const auto first = std::ranges::find_if(stretches_, [&](const Stretch& stretch) {
            return stretch.start + stretch.length >= edit->start;
        });
        const auto last = std::find_if(first, stretches_.end(), [&](const Stretch& stretch) {
            return stretch.start > editEnd;
        });
        const std::size_t from = first == stretches_.end() ? length_ : first->start;
        const std::size_t to = last == stretches_.end() ? length_ : last->start;
        const std::size_t newTo = to - edit->removed + edit->added;
        for (auto moved = last; moved != stretches_.end(); ++moved) {
            moved->start = moved->start - edit->removed + edit->added;
        }
        std::vector<Stretch> fresh = Scan(message, from, newTo);
        const auto at = stretches_.erase(first, last);
        stretches_.insert(at, std::make_move_iterator(fresh.begin()),
                          std::make_move_iterator(fresh.end()));
    }
    length_ = message.size();
    scanned_ = true;
    return Together();
}

std::vector<MessageMarksInStretches::Stretch> MessageMarksInStretches::Scan(
    std::u16string_view message, std::size_t from, std::size_t to) const {
    std::vector<Stretch> stretches;
    while (from < to) {
        const std::size_t end = StretchEnd(message, std::min(from + kStretchLength, to), to);
        stretches.push_back(
            {from, end - from, FindMessageMarks(message.substr(from, end - from), keep_)});
        from = end;
    }
    return stretches;
}

MessageMarks MessageMarksInStretches::Together() const {
    MessageMarks marks;
    for (const Stretch& stretch : stretches_) {
        marks.symbols += stretch.marks.symbols;
        marks.count += stretch.marks.count;
        for (const MessageMark& mark : stretch.marks.kept) {
            if (marks.kept.size() == keep_) {
                break;
            }
            marks.kept.push_back(Moved(mark, stretch.start));
        }
        for (std::size_t kind = 0; kind < kMarkKinds; ++kind) {
            const auto& first = stretch.marks.firstOfKind[kind];
            if (!marks.firstOfKind[kind] && first) {
                marks.firstOfKind[kind] = Moved(*first, stretch.start);
            }
        }
    }
    return marks;
}

}  // namespace zarventa
