#pragma once

// The services that the window takes from the platform, handed to it as one bundle so
// that tests can answer its dialogs and see which documents it shows.

#include "platform/document_viewer.h"
#include "platform/event_yield.h"
#include "platform/file_dialogs.h"
#include "platform/message_dialogs.h"

namespace zarventa {

struct PlatformServices {
    MessageDialogs& messageDialogs;
    FileDialogs& fileDialogs;
    EventYield& eventYield;
    DocumentViewer& documentViewer;
};

}  // namespace zarventa
