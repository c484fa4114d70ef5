#include "ui/window/window_commands.h"

#include <string>

#include "codec/utf8_text.h"
#include "commands/decode_command.h"
#include "commands/encode_command.h"
#include "commands/protected_commands.h"

namespace zarventa {
namespace {

// The message box holds line breaks as CR LF: a protected message sealed elsewhere may
// hold LF or CR alone.
std::u16string WithBoxLineBreaks(std::u16string_view text) {
    std::u16string box;
    box.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            box += u"\r\n";
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
        } else {
            box += text[i];
        }
    }
    return box;
}

}  // namespace

WindowCommands StandardWindowCommands(ArgonLimits limits) {
    // Each command reports its outcome itself, in a dialog.
    return {[](CommandHost& host) { EncodeCommand(host); },
            [](CommandHost& host) {
                if (DecodeCommand(host) == DecodeOutcome::kProtectedOpened) {
                    const std::u16string inBox = WithBoxLineBreaks(host.MessageText());
                    if (inBox != host.MessageText()) {
                        host.SetMessageText(inBox);
                        host.SetMessageSelection(0, 0);
                    }
                }
            },
            [limits](CommandHost& host) {
                std::string message = EncodeUtf8(host.MessageText());
                ProtectedEncodeCommand(host, message, limits);
                WipeText(message);
            }};
}

}  // namespace zarventa
