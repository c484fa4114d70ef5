#include "commands/protected_commands.h"

#include <memory>
#include <string>
#include <utility>

#include "codec/utf8_text.h"
#include "commands/dialog_texts.h"
#include "commands/encode_refusal.h"
#include "commands/keyword_check.h"
#include "translation/translate.h"

namespace zarventa {
namespace {

// The key derivation as work run aside: it owns its input and its result, since after a
// cancel it may end after the command has gone.
struct KeyDerivation {
    KeyDerivation(std::string keywordBytes, const EnvelopeHeader& envelopeHeader)
        : keyword(std::move(keywordBytes)), header(envelopeHeader) {}
    KeyDerivation(const KeyDerivation&) = delete;
    KeyDerivation& operator=(const KeyDerivation&) = delete;
    // The object is shared, so the keyword is wiped when the last owner, the command or the aside
    // work, lets go of it.
    ~KeyDerivation() { WipeText(keyword); }

    std::string keyword;
    EnvelopeHeader header;
    // Stays empty when DeriveEnvelopeKey gives nothing; both callers report this as out of memory.
    std::optional<SecretBytes> key;
};

struct DerivedKey {
    AsideEnd end = AsideEnd::kDone;
    std::shared_ptr<KeyDerivation> derivation;
};

DerivedKey DeriveKeyAside(CommandHost& host, const EnvelopeHeader& header,
                          std::u16string_view activity) {
    auto derivation = std::make_shared<KeyDerivation>(KeywordBytes(host.KeywordText()), header);
    // The lambda holds its own shared_ptr, so the derivation stays alive if the command returns
    // before the work ends.
    const AsideEnd end = host.RunAside(activity, [derivation] {
        derivation->key = DeriveEnvelopeKey(derivation->keyword, derivation->header);
    });
    // The derivation is handed back only on kDone, so callers must test end before using it.
    return {end, end == AsideEnd::kDone ? derivation : nullptr};
}

// The host that the Encode command sees for a protected message: the envelope's text in
// place of the message, everything else the outer host's. The outer host's message is
// not touched.
class EnvelopeHost final : public CommandHost {
  public:
    EnvelopeHost(CommandHost& outer, std::u16string envelope, const SecretBytes& key,
                 std::string_view message)
        : outer_(outer), text_(std::move(envelope)), key_(key), message_(message) {}

    OperationState& State() override { return outer_.State(); }
    PixelAccess& Pixels() override { return outer_.Pixels(); }
    std::u16string KeywordText() const override { return outer_.KeywordText(); }
    void SetKeywordSelection(std::size_t start, std::size_t length) override {
        outer_.SetKeywordSelection(start, length);
    }

    // The message calls below read and change only text_, never the outer host's message.
    std::size_t MessageLength() const override { return text_.size(); }
    std::u16string MessageSlice(std::size_t start, std::size_t length) const override {
        // A start past the end gives an empty slice; substr shortens a length that runs past the
        // end.
        return start < text_.size() ? text_.substr(start, length) : std::u16string();
    }
    std::u16string_view MessageText() const override { return text_; }
    void SetMessageText(std::u16string_view text) override { text_ = text; }
    void AppendToMessage(std::u16string_view piece) override { text_ += piece; }
    void ExchangeMessageText(std::u16string& text) override { text_.swap(text); }
    // Selection requests are dropped, so the outer host's message selection stays as it was.
    void SetMessageSelection(std::size_t /*start*/, std::size_t /*length*/) override {}

    void BeforePixelWrite(std::size_t index) override { outer_.BeforePixelWrite(index); }
    void SetProgress(EncodingProgress progress) override { outer_.SetProgress(progress); }
    void ShowDialog(const Dialog& dialog) override { outer_.ShowDialog(dialog); }
    [[nodiscard]] AfterYield YieldToPendingEvents() override {
        return outer_.YieldToPendingEvents();
    }
    AsideEnd RunAside(std::u16string_view activity, std::function<void()> work) override {
        return outer_.RunAside(activity, std::move(work));
    }
    std::u16string DecimalSeparator() const override { return outer_.DecimalSeparator(); }

    // The envelope read back must be the one hidden, and open to the message's bytes.
    bool ReadBackMatches(std::u16string_view readBack, std::u16string_view hidden) override {
        // The read-back must first equal the hidden text exactly; only then is it opened.
        if (readBack != hidden) {
            return false;
        }
        // key_ and message_ refer to data outside this host: the derivation's key and the caller's
        // bytes, both alive while EncodeCommand runs.
        const std::optional<SecretBytes> opened = OpenEnvelope(ReadEnvelope(readBack), key_);
        return opened && opened->View() == message_;
    }

  private:
    CommandHost& outer_;
    std::u16string text_;
    const SecretBytes& key_;
    std::string_view message_;
};

void Show(CommandHost& host, std::u16string_view text) {
    host.ShowDialog({std::u16string(text), {}, false});
}

}  // namespace

std::size_t EnvelopeSymbols(std::size_t messageBytes) {
    // The total size is rounded up to whole groups of 3 bytes, four symbols each. A total of 10
    // bytes gives (10 + 2) / 3 = 4 groups, so 16 symbols.
    return (kEnvelopeHeaderBytes + messageBytes + kEnvelopeTagBytes + 2) / 3 * 4;
}

std::optional<std::size_t> EnvelopeMessageBytesFor(std::size_t symbols) {
    // Only whole groups of 4 symbols count: 10 symbols give 6 bytes. EnvelopeSymbols of the result
    // is therefore at most `symbols`.
    const std::size_t bytes = symbols / 4 * 3;
    if (bytes < kEnvelopeHeaderBytes + kEnvelopeTagBytes) {
        return std::nullopt;
    }
    return bytes - kEnvelopeHeaderBytes - kEnvelopeTagBytes;
}

bool IsWeakKeyword(std::u16string_view keyword) {
    constexpr std::size_t kStrongLength = 8;
    // The length is counted in UTF-16 code units.
    return keyword == kDefaultKeyword || keyword.size() < kStrongLength;
}

EncodeOutcome ProtectedEncodeCommand(CommandHost& host, std::string_view messageUtf8,
                                     ArgonLimits limits) {
    // A failed keyword check ends the command before any text or pixel is looked at.
    if (!CheckKeywordAndSetStep(host)) {
        return EncodeOutcome::kKeyInvalid;
    }
    // What the picture and the walk refuse is refused before the key costs a second: any
    // text of the envelope's length meets the same checks.
    const std::u16string standIn(EnvelopeSymbols(messageUtf8.size()), u'A');
    // Refusals here cost nothing, since the key has not yet been derived.
    if (const auto refusal = FirstEncodeRefusal(host.KeywordText(), standIn, host.Pixels())) {
        Show(host, refusal->text);
        return EncodeOutcomeOf(refusal->kind);
    }
    // Clears any earlier cancel request before the derivation starts.
    host.State().cancelFlag = kFlagClear;
    const DerivedKey derived =
        DeriveKeyAside(host, NewEnvelopeHeader(limits), Tr(texts::kSealingCaption));
    // An abandoned derivation ends the command without a dialog.
    if (derived.end == AsideEnd::kAbandoned) {
        return EncodeOutcome::kAbandoned;
    }
    if (derived.end == AsideEnd::kCancelled) {
        Show(host, Tr(texts::kProtectedEncodingCancelled));
        return EncodeOutcome::kCancelled;
    }
    if (!derived.derivation->key) {
        Show(host, Tr(texts::kProtectedOutOfMemory));
        return EncodeOutcome::kKeyNotDerived;
    }
    // This reference stays valid through EncodeCommand because `derived` keeps the derivation
    // alive.
    const SecretBytes& key = *derived.derivation->key;
    const std::string envelope = SealEnvelope(messageUtf8, derived.derivation->header, key);
    // Each envelope byte becomes one UTF-16 unit of the text that is hidden.
    EnvelopeHost envelopeHost(host, std::u16string(envelope.begin(), envelope.end()), key,
                              messageUtf8);
    // The counters and the progress of this run count the envelope's symbols.
    return EncodeCommand(envelopeHost);
}

std::optional<DecodeOutcome> OpenProtectedMessage(CommandHost& host, std::u16string_view hidden) {
    const EnvelopeReading envelope = ReadEnvelope(hidden);
    // Any other text is left to the Decode command's usual ending.
    if (envelope.kind == EnvelopeKind::kNone) {
        return std::nullopt;
    }
    // A damaged envelope is reported before any key is derived.
    if (envelope.kind == EnvelopeKind::kDamaged) {
        Show(host, Tr(texts::kProtectedDamaged));
        return DecodeOutcome::kProtectedUnopened;
    }
    // The key is derived from the header read out of this envelope.
    const DerivedKey derived = DeriveKeyAside(host, envelope.header, Tr(texts::kOpeningCaption));
    if (derived.end == AsideEnd::kAbandoned) {
        return DecodeOutcome::kAbandoned;
    }
    if (derived.end == AsideEnd::kCancelled) {
        Show(host, Tr(texts::kDecodingCancelled));
        return DecodeOutcome::kCancelled;
    }
    if (!derived.derivation->key) {
        Show(host, Tr(texts::kProtectedOutOfMemory));
        return DecodeOutcome::kProtectedUnopened;
    }
    // An envelope that this key does not open gives no message.
    const std::optional<SecretBytes> message = OpenEnvelope(envelope, *derived.derivation->key);
    if (!message) {
        Show(host, Tr(texts::kProtectedNotOpened));
        return DecodeOutcome::kProtectedUnopened;
    }
    // The opened bytes replace the message text, and the selection moves to the start.
    host.SetMessageText(DecodeUtf8(message->View()));
    host.SetMessageSelection(0, 0);
    Show(host, Tr(texts::kDecodingComplete));
    return DecodeOutcome::kProtectedOpened;
}

}  // namespace zarventa
