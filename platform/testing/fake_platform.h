/*
 * Holds the four test doubles by value, so that a test can script and inspect them, and hands the
 * window references to them.
 */
#pragma once

#include "platform/platform_services.h"
#include "platform/testing/recording_document_viewer.h"
#include "platform/testing/recording_message_dialogs.h"
#include "platform/testing/scripted_file_dialogs.h"
#include "platform/testing/stepped_event_yield.h"

namespace zarventa::test_support {

// All four doubles, for a window under test.
struct FakePlatform {
    RecordingMessageDialogs messageDialogs;
    ScriptedFileDialogs fileDialogs;
    SteppedEventYield eventYield;
    RecordingDocumentViewer documentViewer;

    // The returned references point into this struct, so it must outlive the window that uses
    // them.
    PlatformServices Services() {
        return {messageDialogs, fileDialogs, eventYield, documentViewer};
    }
};

}  // namespace zarventa::test_support
