/*
 * Exercises protected messages end to end: text sealed with libsodium under a key derived from the
 * keyword with operation and memory limits, then carried as Base64 symbols of the alphabet. The
 * envelope tests seal, read and open texts directly, and probe which headers count as damaged and
 * which texts count as no envelope at all. The command tests drive ProtectedEncodeCommand and
 * DecodeCommand through AsideHost, a FakeHost whose RunAside counts key derivations and can cancel
 * them. Afterwards they inspect the dialogs, the message box and the carrier. Most tests use the
 * cheapest limits so that each derivation stays fast.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <iostream>
#include <string>
#include <vector>

#include "codec/embed_symbol.h"
#include "codec/pixel_grid.h"
#include "codec/pixel_symbol_code.h"
#include "codec/symbol_alphabet.h"
#include "codec/utf8_text.h"
#include "commands/capacity.h"
#include "commands/decode_command.h"
#include "commands/dialog_texts.h"
#include "commands/keyword_check.h"
#include "commands/message_score.h"
#include "commands/protected_commands.h"
#include "commands/protected_envelope.h"
#include "commands/protected_search.h"
#include "commands/testing/fake_host.h"
#include "tests/commands/planting.h"

namespace zarventa {
namespace {

using test_support::FakeHost;
using test_support::PlantSymbols;

// The cheapest limits libsodium takes: the derivation costs next to nothing.
constexpr ArgonLimits kCheap{1, 8};

// UTF-8 messages covering multi-byte characters, a tab, CR LF including a trailing one, the empty
// message, and asterisks that include a run of three, which must not show up in the sealed text.
const std::vector<std::string> kMessages = {
    "Meet me at noon.",
    "caf\xC3\xA9 na\xC3\xAFve \xC3\xA0 bient\xC3\xB4t",              // accents
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA7\xE3\x81\x99",  // CJK
    "\xF0\x9F\x8E\x89 party \xF0\x9F\x90\x88",                       // emoji
    "a\tb\tc",                                                       // tab
    "two\r\nlines\r\n",                                              // CR LF, a last one too
    "",                                                              // the empty message
    "*** three asterisks and a last one *",
};

// A version-1 header with these limits and zero salt and nonce, then `tail` bytes.
std::vector<std::uint8_t> HeaderWith(std::uint32_t opslimit, std::uint32_t memlimitKiB,
                                     std::size_t tail) {
    // These are the three fixed bytes that open a version-1 header.
    std::vector<std::uint8_t> bytes = {0x5A, 0x56, 0x01};
    // Each limit follows as four bytes, most significant first, so an opslimit of 3 adds 00 00 00
    // 03.
    for (const std::uint32_t value : {opslimit, memlimitKiB}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    // Zero-fills the salt and nonce up to the header size and then adds the requested tail; a tail
    // smaller than the tag leaves the envelope cut short.
    bytes.resize(kEnvelopeHeaderBytes + tail, 0);
    return bytes;
}

// Seals under a fresh header with the given limits, using the key that this header yields for the
// keyword, and returns the envelope's text.
std::string Sealed(std::string_view message, std::string_view keyword, ArgonLimits limits) {
    const EnvelopeHeader header = NewEnvelopeHeader(limits);
    return SealEnvelope(message, header, *DeriveEnvelopeKey(keyword, header));
}

std::vector<std::u16string> Only(std::u16string_view text) {
    return {std::u16string(text)};
}

// Widens each byte to one UTF-16 unit, which keeps the characters unchanged only for ASCII input
// such as Base64 text.
std::u16string Wide(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

TEST(ProtectedEnvelope, SealsAndOpensEveryMessageAsSymbolsOfTheAlphabet) {
    for (const std::string& message : kMessages) {
        SCOPED_TRACE(message);
        const std::string text = Sealed(message, "a keyword", kCheap);
        // Every envelope opens with the same four symbols, and its length depends only on the
        // message's byte count.
        EXPECT_TRUE(text.starts_with("WlYB"));
        EXPECT_EQ(text.size(), EnvelopeSymbols(message.size()));
        // The three-asterisk terminator never appears inside an envelope, and each character has a
        // code value, so the whole text can be hidden.
        EXPECT_EQ(text.find("***"), std::string::npos);
        for (const char c : text) {
            EXPECT_TRUE(CodeValueOf(std::u16string(1, static_cast<char16_t>(c)))) << c;
        }
        const EnvelopeReading reading = ReadEnvelope(text);
        ASSERT_EQ(reading.kind, EnvelopeKind::kEnvelope);
        EXPECT_EQ(reading.header.limits, kCheap);
        EXPECT_EQ(reading.messageBytes, message.size());
        const EnvelopeHeader& header = reading.header;
        const auto opened = OpenEnvelope(reading, *DeriveEnvelopeKey("a keyword", header));
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->View(), message);
        // A keyword that differs only in the case of one letter derives another key, so opening
        // fails.
        EXPECT_FALSE(OpenEnvelope(reading, *DeriveEnvelopeKey("a keyworD", header)));
    }
}

TEST(ProtectedEnvelope, ChangedBytesDoNotOpen) {
    const std::string text = Sealed("the message", "keyword", kCheap);
    const EnvelopeReading good = ReadEnvelope(text);
    const auto key = DeriveEnvelopeKey("keyword", good.header);
    ASSERT_TRUE(OpenEnvelope(good, *key));
    // Every byte, of the header or the ciphertext, is authenticated.
    for (std::size_t at = 0; at < good.sealed.size(); ++at) {
        EnvelopeReading changed = good;
        changed.sealed[at] ^= 0x01;
        // The reading keeps its header apart from the sealed bytes, so the nonce is copied back
        // from them; this keeps the changed reading consistent when the flip falls inside the
        // nonce.
        std::copy_n(changed.sealed.begin() + 27, kEnvelopeNonceBytes, changed.header.nonce.begin());
        EXPECT_FALSE(OpenEnvelope(changed, *key)) << at;
    }
}

TEST(ProtectedEnvelope, HostileOrCutHeadersAreDamagedWithoutADerivation) {
    struct Case {
        std::uint32_t opslimit;
        std::uint32_t memlimitKiB;
        std::size_t tail;
        EnvelopeKind kind;
    };
    // The accepted range runs from 1 to 10 operations and from 8 to 1024 * 1024 KiB of memory. One
    // past either end, or a tail too short for the tag, makes the header damaged.
    const Case cases[] = {
        {3, 256 * 1024, kEnvelopeTagBytes, EnvelopeKind::kEnvelope},
        {10, 1024 * 1024, kEnvelopeTagBytes, EnvelopeKind::kEnvelope},  // the most allowed
        {3, 1024 * 1024 + 1, kEnvelopeTagBytes, EnvelopeKind::kDamaged},
        {3, 0xFFFFFFFF, kEnvelopeTagBytes, EnvelopeKind::kDamaged},
        {11, 8, kEnvelopeTagBytes, EnvelopeKind::kDamaged},
        {0, 8, kEnvelopeTagBytes, EnvelopeKind::kDamaged},
        {1, 7, kEnvelopeTagBytes, EnvelopeKind::kDamaged},      // below libsodium's least
        {3, 8, kEnvelopeTagBytes - 1, EnvelopeKind::kDamaged},  // cut short
    };
    for (const Case& c : cases) {
        const EnvelopeReading reading =
            ReadEnvelope(Base64Text(HeaderWith(c.opslimit, c.memlimitKiB, c.tail)));
        EXPECT_EQ(reading.kind, c.kind) << c.opslimit << " " << c.memlimitKiB << " " << c.tail;
    }
    // Eight symbols give only six bytes, short of a whole header, so the text is damaged rather
    // than no envelope.
    EXPECT_EQ(ReadEnvelope(std::string_view("WlYBAAAA")).kind, EnvelopeKind::kDamaged);
    // Even asked directly, the derivation refuses such limits at once.
    EnvelopeHeader hostile;
    hostile.limits = {3, 0xFFFFFFFF};
    EXPECT_FALSE(DeriveEnvelopeKey("keyword", hostile));
}

TEST(ProtectedEnvelope, TextThatOnlyLooksLikeOneIsNoEnvelope) {
    // A short text, another or lowercased prefix, letters that are not Base64, whitespace and
    // malformed padding all make a text no envelope rather than a damaged one.
    for (const char* text : {"", "WlY", "SGVsbG8gd29ybGQ=", "WlYBhello", "WlYB AAA", "WlYB\r\nAAAA",
                             "WlYBAA==AAAA", "WlYBAB==", "wlYBAAAA"}) {
        EXPECT_EQ(ReadEnvelope(std::string_view(text)).kind, EnvelopeKind::kNone) << text;
    }
    // A non-ASCII UTF-16 unit after the prefix is refused the same way.
    EXPECT_EQ(ReadEnvelope(std::u16string_view(u"WlYB\u00e9AAA")).kind, EnvelopeKind::kNone);
}

// libsodium 1.0.18 decodes a byte above 0x7F as a Base64 digit; the reader refuses it first.
TEST(ProtectedEnvelope, BytesAboveAsciiAreNoBase64) {
    std::array<unsigned char, 3> decoded{};
    std::size_t length = 0;
    // Probes the library directly with a 0xFF byte. A result of 0 means it decoded that byte; this
    // is only printed, because the loop below tests the reader's own check.
    const int result = sodium_base642bin(decoded.data(), decoded.size(), "AAA\xFF", 4, nullptr,
                                         &length, nullptr, sodium_base64_VARIANT_ORIGINAL);
    if (result == 0) {
        std::cout << "libsodium still takes a byte above 0x7F for a Base64 digit\n";
    }
    const EnvelopeHeader header = NewEnvelopeHeader({1, 8});
    const auto key = DeriveEnvelopeKey("keyword", header);
    ASSERT_TRUE(key);
    const std::string sealed = SealEnvelope("a message", header, *key);
    ASSERT_EQ(ReadEnvelope(std::string_view(sealed)).kind, EnvelopeKind::kEnvelope);
    for (const char high : {'\x80', '\xBF', '\xFF'}) {
        std::string changed = sealed;
        // Index 8 lies past the four opening symbols, inside the Base64 body.
        changed[8] = high;
        EXPECT_EQ(ReadEnvelope(std::string_view(changed)).kind, EnvelopeKind::kNone)
            << static_cast<int>(static_cast<unsigned char>(high));
    }
}

TEST(ProtectedEnvelope, OpensAtTheDefaultLimits) {
    const std::string text = Sealed("about a second", "a long keyword", kDefaultArgonLimits);
    const EnvelopeReading reading = ReadEnvelope(text);
    ASSERT_EQ(reading.kind, EnvelopeKind::kEnvelope);
    // The default limits must come back unchanged through the header.
    EXPECT_EQ(reading.header.limits, (ArgonLimits{3, 256 * 1024}));
    const auto opened = OpenEnvelope(reading, *DeriveEnvelopeKey("a long keyword", reading.header));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->View(), "about a second");
}

TEST(ProtectedEnvelope, EnvelopeSizes) {
    for (std::size_t bytes = 0; bytes < 200; ++bytes) {
        const std::size_t symbols = EnvelopeSymbols(bytes);
        // Base64 comes in groups of four symbols, so each envelope size is a multiple of four.
        EXPECT_EQ(symbols % 4, 0u);
        // EnvelopeMessageBytesFor gives the most bytes that fit a symbol count. That is at least
        // the bytes that produced the count, and one byte more needs at most one further group.
        EXPECT_GE(*EnvelopeMessageBytesFor(symbols), bytes);
        EXPECT_LT(EnvelopeSymbols(*EnvelopeMessageBytesFor(symbols) + 1), symbols + 4 + 1);
    }
    // Fewer symbols than the envelope of an empty message leave no room for any message.
    EXPECT_FALSE(EnvelopeMessageBytesFor(EnvelopeSymbols(0) - 1));
}

TEST(ProtectedMessage, IsWeakKeyword) {
    EXPECT_TRUE(IsWeakKeyword(u"Tamik"));
    EXPECT_TRUE(IsWeakKeyword(u"seven77"));
    // The seven-character keyword counts as weak, while the eight-character one does not.
    EXPECT_FALSE(IsWeakKeyword(u"eight888"));
}

// A host that counts the key derivations run aside, and can answer them with a cancel.
class AsideHost : public FakeHost {
  public:
    // Each host starts from its own 100 by 80 noisy carrier.
    AsideHost() { carrier = test_support::NoisyCarrier(100, 80); }
    int asides = 0;
    bool cancelAside = false;
    std::vector<std::u16string> activities;
    // Counts and records each derivation request. When cancelAside is set, it reports a cancel
    // without running the work, so no key is derived.
    AsideEnd RunAside(std::u16string_view activity, std::function<void()> work) override {
        ++asides;
        activities.emplace_back(activity);
        if (cancelAside) {
            return AsideEnd::kCancelled;
        }
        return FakeHost::RunAside(activity, std::move(work));
    }
};

TEST(ProtectedMessage, EncodeAndDecodeEveryMessage) {
    for (const std::string& message : kMessages) {
        SCOPED_TRACE(message);
        AsideHost host;
        host.message = u"what the box shows";
        ASSERT_EQ(ProtectedEncodeCommand(host, message, kCheap), EncodeOutcome::kComplete);
        EXPECT_EQ(host.DialogTexts(), Only(texts::kEncodingComplete));
        // Encoding takes the message from its argument and leaves the message box as it was.
        EXPECT_EQ(host.message, u"what the box shows");
        EXPECT_EQ(host.activities, Only(texts::kSealingCaption));
        // The caption counted the envelope's symbols with the terminator.
        EXPECT_EQ(host.progress.length, EnvelopeSymbols(message.size()) + 3);

        host.dialogs.clear();
        EXPECT_EQ(DecodeCommand(host), DecodeOutcome::kProtectedOpened);
        EXPECT_EQ(host.message, DecodeUtf8(message));
        EXPECT_EQ(host.DialogTexts(), Only(texts::kDecodingComplete));
        // There is one derivation to seal and one to open.
        EXPECT_EQ(host.asides, 2);
    }
}

TEST(ProtectedMessage, AMessageThatFillsTheWalkExactly) {
    AsideHost host;
    const SymbolCapacity capacity = MessageCapacity(host.keyword, host.carrier);
    // This is the largest byte count whose envelope fits the walk of the host's keyword.
    const std::size_t bytes = *EnvelopeMessageBytesFor(*capacity.symbols);
    const std::string fits(bytes, 'x');
    ASSERT_EQ(ProtectedEncodeCommand(host, fits, kCheap), EncodeOutcome::kComplete);
    ASSERT_EQ(DecodeCommand(host), DecodeOutcome::kProtectedOpened);
    EXPECT_EQ(host.message, DecodeUtf8(fits));

    // One byte more needs four more symbols, which no longer fit: refused before the key
    // is derived or a pixel changes.
    AsideHost tooLong;
    const CarrierImage before = tooLong.carrier;
    EXPECT_NE(ProtectedEncodeCommand(tooLong, fits + "x", kCheap), EncodeOutcome::kComplete);
    EXPECT_EQ(tooLong.asides, 0);
    EXPECT_TRUE(tooLong.carrier == before);
    EXPECT_EQ(tooLong.dialogs.size(), 1u);
}

// "TamiXYZa" and "TamiQRSa" give the same step: the fifth to seventh characters of a
// keyword of eight or more take no part in it.
TEST(ProtectedMessage, AnotherKeywordOfTheSameStepDoesNotOpenIt) {
    AsideHost host;
    host.keyword = u"TamiXYZa";
    ASSERT_EQ(ProtectedEncodeCommand(host, "secret", kCheap), EncodeOutcome::kComplete);
    // Both keywords lead the decoder to the same pixels, so the envelope is found, but the other
    // keyword derives another key.
    ASSERT_EQ(CheckKeyword(u"TamiQRSa").step, CheckKeyword(u"TamiXYZa").step);
    host.keyword = u"TamiQRSa";
    host.message = u"kept";
    host.dialogs.clear();
    // The envelope is read but does not open, and the message box keeps its text.
    EXPECT_EQ(DecodeCommand(host), DecodeOutcome::kProtectedUnopened);
    EXPECT_EQ(host.DialogTexts(), Only(texts::kProtectedNotOpened));
    EXPECT_EQ(host.message, u"kept");
}

TEST(ProtectedMessage, OneChangedPixelIsReported) {
    AsideHost host;
    ASSERT_EQ(ProtectedEncodeCommand(host, "a message of some length", kCheap),
              EncodeOutcome::kComplete);
    // The 60th symbol lies in the ciphertext: another Base64 letter there.
    const PixelGrid grid(host.carrier);
    // Repeats the encoder's walk from the start, 60 steps, to reach the pixel of the 60th symbol.
    double position = 0;
    for (int i = 0; i < 60; ++i) {
        position = PixelGrid::NextPosition(position, host.state.step, grid.PixelCount());
    }
    const double reading = ReadCodeValue(grid.ReadChannelsAtIndex(position));
    // Picks Q unless the symbol already is Q, so the written symbol always differs from the one
    // read.
    const char16_t other = *SymbolOf(reading) == u'Q' ? u'R' : u'Q';
    WritePixelAtIndex(
        host.carrier, position,
        EmbedSymbol(*CodeValueOf(std::u16string(1, other)), grid.ReadChannelsAtIndex(position)));
    host.dialogs.clear();
    host.message = u"kept";
    // A single changed symbol inside the ciphertext is reported as not opened, not as damaged.
    EXPECT_EQ(DecodeCommand(host), DecodeOutcome::kProtectedUnopened);
    EXPECT_EQ(host.DialogTexts(), Only(texts::kProtectedNotOpened));
    EXPECT_EQ(host.message, u"kept");
}

TEST(ProtectedMessage, HostileHeadersInAPictureAreRefusedBeforeAnyDerivation) {
    // Two headers have limits out of range, and one is cut below the tag size.
    for (const auto& header :
         {HeaderWith(3, 0xFFFFFFFF, 40), HeaderWith(0, 8, 40), HeaderWith(3, 8, 10)}) {
        AsideHost host;
        host.message = u"kept";
        // Planting writes the header's Base64 and the terminator straight into the pixels.
        PlantSymbols(host.carrier, 4, Wide(Base64Text(header)) + u"***");
        EXPECT_EQ(DecodeCommand(host), DecodeOutcome::kProtectedUnopened);
        EXPECT_EQ(host.DialogTexts(), Only(texts::kProtectedDamaged));
        // No derivation runs for a damaged header.
        EXPECT_EQ(host.asides, 0);
        EXPECT_EQ(host.message, u"kept");
    }
}

TEST(ProtectedMessage, Base64ThatIsNoEnvelopeDecodesAsPlainText) {
    // Base64-like text that fails the envelope checks, including the right prefix followed by
    // other text, is shown as it stands.
    for (const std::u16string text : {u"SGVsbG8gd29ybGQ=", u"WlYBhello", u"WlYB(x)"}) {
        AsideHost host;
        PlantSymbols(host.carrier, 4, text + u"***");
        EXPECT_EQ(DecodeCommand(host), DecodeOutcome::kTerminatorFound);
        EXPECT_EQ(host.message, text);
        EXPECT_EQ(host.asides, 0);
    }
}

TEST(ProtectedMessage, ACancelDuringTheDerivationChangesNothing) {
    AsideHost host;
    host.cancelAside = true;
    const CarrierImage before = host.carrier;
    // The cancel comes during sealing, and comparing the whole carrier shows that no pixel was
    // written.
    EXPECT_EQ(ProtectedEncodeCommand(host, "secret", kCheap), EncodeOutcome::kCancelled);
    EXPECT_EQ(host.DialogTexts(), Only(texts::kProtectedEncodingCancelled));
    EXPECT_TRUE(host.carrier == before);

    AsideHost sealed;
    ASSERT_EQ(ProtectedEncodeCommand(sealed, "secret", kCheap), EncodeOutcome::kComplete);
    // Now only the derivation for opening is cancelled, after a successful seal.
    sealed.cancelAside = true;
    sealed.dialogs.clear();
    sealed.message = u"kept";
    EXPECT_EQ(DecodeCommand(sealed), DecodeOutcome::kCancelled);
    // A cancelled open leaves the message box's text in place.
    EXPECT_EQ(sealed.message, u"kept");
}

TEST(ProtectedSearch, ShowsWhatAnEnvelopeIsAndRanksItAsWritten) {
    const std::u16string envelope = Wide(Sealed("12345", "keyword", kCheap));
    // The label gives the sealed message's size in bytes, five here.
    EXPECT_EQ(ProtectedReadingLabel(envelope),
              std::u16string(u"protected message (5 bytes), needs its keyword"));
    EXPECT_EQ(SearchMessageText(envelope), u"protected message (5 bytes), needs its keyword");
    EXPECT_EQ(ProtectedReadingBytes(envelope), 5u);  // the window's own words take the count
    EXPECT_GT(TextBits(envelope), 20);               // ranked as written
    // The note for a found keyword warns that only the message's own keyword opens the envelope.
    EXPECT_NE(FoundKeywordNote(envelope, u"abcd").find(u"only the message's own keyword opens it"),
              std::u16string::npos);
    // Plain text, even valid Base64, gets no label and no byte count, passes through unchanged,
    // and gets only the plain keyword note.
    for (const std::u16string plain : {u"Hello there", u"SGVsbG8gd29ybGQ="}) {
        EXPECT_FALSE(ProtectedReadingLabel(plain));
        EXPECT_FALSE(ProtectedReadingBytes(plain));
        EXPECT_EQ(SearchMessageText(plain), plain);
        EXPECT_EQ(FoundKeywordNote(plain, u"abcd"), u"keyword \"abcd\"");
    }
}

}  // namespace
}  // namespace zarventa
