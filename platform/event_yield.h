#pragma once

// Letting waiting events run from inside a long command.

namespace zarventa {

class EventYield {
  public:
    virtual ~EventYield() = default;
    // Whether waiting events are due to be handled now. Called once per symbol, so it
    // must cost next to nothing.
    virtual bool Due() = 0;
    // Hands every waiting event to the toolkit and returns once each has run to its end.
    virtual void ProcessPending() = 0;
};

}  // namespace zarventa
