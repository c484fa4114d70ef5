#include "ui/window/run_gate.h"

#include <QAction>
#include <QString>
#include <algorithm>
#include <array>

#include "ui/document/session_document.h"

namespace zarventa {
namespace {

// A run refuses what would change the picture, the keyword or the message under it, and
// what would start a second run. Cancel, Exit, closing, Show Picture, the Help menu and
// Protect Message With Keyword (read when Encode begins) stay available.
constexpr std::array kGateTable = {
    GateRow{GateEntry::kOpen, "mnuOpen", true},
    GateRow{GateEntry::kSave, "mnuSave", true},
    GateRow{GateEntry::kSaveAs, "mnuSaveAs", true},
    GateRow{GateEntry::kExit, "mnuExit", false},
    GateRow{GateEntry::kCancel, "mnuCancel", false},
    GateRow{GateEntry::kDecode, "mnuDecode", true},
    GateRow{GateEntry::kEncode, "mnuEncode", true},
    GateRow{GateEntry::kLoadMessage, "mnuMessage", true},
    GateRow{GateEntry::kShowPicture, "mnuShowPicture", false},
    GateRow{GateEntry::kSearchWithoutKeyword, "mnuSearchWithoutKeyword", true},
    GateRow{GateEntry::kProtect, "mnuProtect", false},
    GateRow{GateEntry::kAbout, "mnuAbout", false},
    GateRow{GateEntry::kHowToUse, "mnuHowToUse", false},
    GateRow{GateEntry::kLicense, "mnuLicense", false},
    GateRow{GateEntry::kHowToUseKey, "keyHowToUse", false},
    GateRow{GateEntry::kExitKey, "keyExit", false},
    GateRow{GateEntry::kNextMarkKey, "keyNextMark", false},
    GateRow{GateEntry::kEscapeInPicture, "keyEscapePicture", true},
    GateRow{GateEntry::kClosePictureKey, "keyClosePicture", false},
    GateRow{GateEntry::kRevert, "revert", true},
    GateRow{GateEntry::kDrop, "drop", true},
    GateRow{GateEntry::kLoadPicture, "loadPicture", true},
    GateRow{GateEntry::kSearchChoice, "searchChoice", true},
    GateRow{GateEntry::kClearMessage, "clearMessage", true},
    GateRow{GateEntry::kLiveCheck, "liveCheck", true},
};

}  // namespace

std::span<const GateRow> GateTable() {
    return kGateTable;
}

std::optional<GateEntry> GateEntryNamed(QStringView name) {
    const auto row = std::ranges::find_if(
        kGateTable, [name](const GateRow& r) { return name == QLatin1StringView(r.name); });
    if (row == kGateTable.end()) {
        return std::nullopt;
    }
    return row->entry;
}

bool RunGate::Refuses(GateEntry entry) const {
    if (session_.Run() == RunState::kIdle) {
        return false;
    }
    const auto row =
        std::ranges::find_if(kGateTable, [entry](const GateRow& r) { return r.entry == entry; });
    // An entry without a row is refused: a run never lets what it does not know in.
    return row == kGateTable.end() || row->refusedWhileRunning;
}

}  // namespace zarventa

namespace zarventa {

bool RunGate::RefusesAction(const QAction& action) const {
    if (session_.Run() == RunState::kIdle) {
        return false;
    }
    const std::optional<GateEntry> entry = GateEntryNamed(action.objectName());
    return !entry || Refuses(*entry);
}

}  // namespace zarventa
