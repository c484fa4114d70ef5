#pragma once

// A protected message: the message's UTF-8 bytes sealed with a key that Argon2id derives
// from the keyword, hidden as Base64 text, which is made of symbols of the alphabet only.
// docs/format.md describes the envelope byte by byte. All cryptography is libsodium's.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarventa {

// Argon2id's cost, as the envelope's header carries it.
struct ArgonLimits {
    std::uint32_t opslimit = 0;
    std::uint32_t memlimitKiB = 0;
    friend bool operator==(const ArgonLimits&, const ArgonLimits&) = default;
};

// What a new envelope costs to open: about a second and 256 MiB.
inline constexpr ArgonLimits kDefaultArgonLimits{3, 256 * 1024};
// The most an envelope may ask for; a picture that asks for more is refused as damaged,
// so that a hostile one cannot exhaust memory or time.
inline constexpr std::uint32_t kMaxMemlimitKiB = 1024 * 1024;
inline constexpr std::uint32_t kMaxOpslimit = 10;

inline constexpr std::size_t kEnvelopeHeaderBytes = 51;
inline constexpr std::size_t kEnvelopeSaltBytes = 16;
inline constexpr std::size_t kEnvelopeNonceBytes = 24;
inline constexpr std::size_t kEnvelopeTagBytes = 16;
// Every protected text begins so: the Base64 of "ZV" and the version 1.
inline constexpr std::string_view kEnvelopeStart = "WlYB";

struct EnvelopeHeader {
    ArgonLimits limits;
    std::array<std::uint8_t, kEnvelopeSaltBytes> salt{};
    std::array<std::uint8_t, kEnvelopeNonceBytes> nonce{};
};

enum class EnvelopeKind {
    kNone,     // an ordinary message: it does not begin so, or is no Base64
    kDamaged,  // a version-1 envelope that is cut short or asks for hostile limits
    kEnvelope,
};

// What a hidden text holds, found without any key derivation.
struct EnvelopeReading {
    EnvelopeKind kind = EnvelopeKind::kNone;
    EnvelopeHeader header;
    // The header followed by the ciphertext, as the Base64 gave them.
    std::vector<std::uint8_t> sealed;
    // How many bytes the message has; 0 unless kind is kEnvelope.
    std::size_t messageBytes = 0;
};

EnvelopeReading ReadEnvelope(std::string_view text);
// The same for a text that may hold characters outside ASCII (which no envelope holds).
EnvelopeReading ReadEnvelope(std::u16string_view text);

// Bytes that are wiped when they are dropped: the key and the opened message.
class SecretBytes {
  public:
    SecretBytes() = default;
    explicit SecretBytes(std::size_t size) : bytes_(size) {}
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    SecretBytes(SecretBytes&&) noexcept = default;
    SecretBytes& operator=(SecretBytes&& other) noexcept;
    ~SecretBytes();

    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }
    std::string_view View() const {
        return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
    }
    void Wipe();

  private:
    std::vector<std::uint8_t> bytes_;
};

// A header for a new envelope: these limits, a random salt and nonce.
EnvelopeHeader NewEnvelopeHeader(ArgonLimits limits);

// Argon2id of the keyword's UTF-8 bytes under the header's salt and limits: the slow
// step, safe to run on a thread of its own. Nothing when memory runs out.
std::optional<SecretBytes> DeriveEnvelopeKey(std::string_view keywordUtf8,
                                             const EnvelopeHeader& header);

// The Base64 text of the header and the sealed message.
std::string SealEnvelope(std::string_view message, const EnvelopeHeader& header,
                         const SecretBytes& key);

// The message, or nothing when the key does not open the envelope or it was changed.
std::optional<SecretBytes> OpenEnvelope(const EnvelopeReading& envelope, const SecretBytes& key);

// Overwrites the bytes of a text that held a secret.
void WipeText(std::string& text);

// Standard padded Base64 of `bytes`, as an envelope's text is written.
std::string Base64Text(const std::vector<std::uint8_t>& bytes);

// The keyword's UTF-8 bytes, as the key derivation takes them.
std::string KeywordBytes(std::u16string_view keyword);

}  // namespace zarventa
