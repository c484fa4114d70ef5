#pragma once

// The names of half-written files that a save has put beside its target, removed when
// the program is ended by SIGINT, SIGTERM or SIGHUP, so that an interrupted save leaves
// nothing behind. The handler only unlinks and then ends the program as the signal
// would have; a signal that the program already handles itself is left alone.

namespace zarventa {

// Remembers `name` in the folder `folderFd` until ForgetPartFile; the descriptor must
// stay open until then. A slot, or -1 when every slot is taken (the name is then only
// removed by the save itself).
int RememberPartFile(int folderFd, const char* name);
void ForgetPartFile(int slot);

}  // namespace zarventa
