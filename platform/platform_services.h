#pragma once

// The services that the window takes from the platform, handed to it as one bundle so
// that tests can answer its dialogs and watch what it starts.

#include "platform/event_yield.h"
#include "platform/file_dialogs.h"
#include "platform/message_dialogs.h"
#include "platform/program_starter.h"

namespace zarventa {

struct PlatformServices {
    MessageDialogs& messageDialogs;
    FileDialogs& fileDialogs;
    EventYield& eventYield;
    ProgramStarter& programStarter;
};

}  // namespace zarventa
