#pragma once

#include "platform/platform_services.h"
#include "platform/qt_document_viewer.h"
#include "platform/qt_file_dialogs.h"
#include "platform/qt_message_dialogs.h"
#include "platform/qt_program_starter.h"
#include "platform/throttled_event_yield.h"

namespace zarventa {

// The real services; lives as long as the window that uses them.
class QtPlatformServices {
  public:
    PlatformServices Services() {
        return {messageDialogs_, fileDialogs_, eventYield_, documentViewer_};
    }

  private:
    QtMessageDialogs messageDialogs_;
    QtFileDialogs fileDialogs_;
    ThrottledEventYield eventYield_;
    QtProgramStarter editorStarter_;
    QtDocumentViewer documentViewer_{editorStarter_, messageDialogs_};
};

}  // namespace zarventa
