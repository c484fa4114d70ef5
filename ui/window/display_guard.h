#pragma once

// Starting the window where no display can be reached: Qt ends the program with a fatal
// message and an abort, pointing at a reinstallation. While a DisplayGuard lives, such a
// fatal message instead prints one line that says what is wrong (and that zarventa-cli
// needs no display) and ends the program with exit status 1. Qt's other messages of
// that time are held back and passed on when the guard ends, so that a start that works
// loses none of them.

namespace zarventa {

class DisplayGuard {
  public:
    DisplayGuard();
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;
};

// The line printed to standard error, with its line break.
const char* NoDisplayText();

}  // namespace zarventa
