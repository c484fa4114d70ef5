#pragma once

// The one gate of every entry point that a command's run may refuse: the menu items, the
// keys outside the menus, the picture window's keys and Revert, files dropped, loading a
// picture, the search's choice, the double click on "Message:" and the live checks.
// Which of them a run refuses is read from one table (run_gate.cpp); while no command
// runs, none is refused. A refused entry does nothing and says nothing.

#include <QStringView>
#include <optional>
#include <span>

#include "ui/document/run_state.h"

class QAction;

namespace zarventa {

class SessionDocument;

enum class GateEntry {
    // The menu items.
    kOpen,
    kSave,
    kSaveAs,
    kExit,
    kCancel,
    kDecode,
    kEncode,
    kLoadMessage,
    kShowPicture,
    kSearchWithoutKeyword,
    kProtect,
    kAbout,
    kHowToUse,
    kLicense,
    // The keys outside the menus: F1 and Ctrl+Q choose their menu items, F8 moves to the
    // next mark.
    kHowToUseKey,
    kExitKey,
    kNextMarkKey,
    // The picture window's own keys: Escape closes it (and cancels a run instead), Ctrl+W
    // closes it; and its Revert.
    kEscapeInPicture,
    kClosePictureKey,
    kRevert,
    // Files dropped on the window or the picture window.
    kDrop,
    // A picture taken into the window (opened from a file, dropped or named at start).
    kLoadPicture,
    // The search's chosen message and keyword taken into the boxes when its dialog closes.
    kSearchChoice,
    // A double click on "Message:".
    kClearMessage,
    // The live checks following a change of the message or the keyword.
    kLiveCheck,
};

struct GateRow {
    GateEntry entry;
    // The object name of the entry's action; a name of its own for the others.
    const char* name;
    bool refusedWhileRunning;
};

// The table: one row for every entry.
std::span<const GateRow> GateTable();
// The entry whose row has `name`.
std::optional<GateEntry> GateEntryNamed(QStringView name);

class RunGate {
  public:
    explicit RunGate(const SessionDocument& session) : session_(session) {}

    // Whether `entry` is refused now: during a run (and after a close that left one
    // behind), when its row says so.
    bool Refuses(GateEntry entry) const;
    // The same for the entry whose row names `action`; an action without a row is
    // refused during a run.
    bool RefusesAction(const QAction& action) const;

  private:
    const SessionDocument& session_;
};

}  // namespace zarventa
