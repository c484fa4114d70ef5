#pragma once

// Where the window stands with a command's run: none runs, one runs, or the window was
// closed while one ran and the program ends as soon as the command returns.

namespace zarventa {

enum class RunState { kIdle, kRunning, kAbandoned };

}  // namespace zarventa
