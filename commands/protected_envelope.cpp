/*
 * Turns a message into a Base64 envelope text and back. The text decodes to a fixed 51-byte header
 * followed by the message encrypted with XChaCha20-Poly1305 and its 16-byte tag. The header holds
 * magic bytes, the Argon2id limits and a random salt and nonce. To seal, call NewEnvelopeHeader,
 * then DeriveEnvelopeKey, then SealEnvelope. To open, ReadEnvelope parses the header without
 * deriving a key, and its result goes to DeriveEnvelopeKey and then OpenEnvelope. SecretBytes
 * holds the key and the opened message, so both are zeroed when dropped.
 */
#include "commands/protected_envelope.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

#include "codec/utf8_text.h"

namespace zarventa {
namespace {

constexpr std::array<std::uint8_t, 3> kMagic = {0x5A, 0x56, 0x01};
constexpr std::size_t kOpslimitAt = 3;
constexpr std::size_t kMemlimitAt = 7;
constexpr std::size_t kSaltAt = 11;
// The salt takes bytes 11 to 26 and the nonce bytes 27 to 50, so 27 + 24 = 51 is the header size
// checked below.
constexpr std::size_t kNonceAt = kSaltAt + kEnvelopeSaltBytes;
constexpr std::size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;

static_assert(kNonceAt + kEnvelopeNonceBytes == kEnvelopeHeaderBytes);
static_assert(kEnvelopeNonceBytes == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
static_assert(kEnvelopeTagBytes == crypto_aead_xchacha20poly1305_ietf_ABYTES);
static_assert(kEnvelopeSaltBytes == crypto_pwhash_SALTBYTES);
static_assert(kKeyBytes == 32);

// libsodium must be set up once before its first use; it is safe to ask again.
void RequireSodium() {
    // The static is initialised only once, but a failure is rethrown on every later call.
    static const int ready = sodium_init();
    if (ready < 0) {
        throw std::runtime_error("libsodium could not be initialised");
    }
}

// Reads four bytes with the first as the most significant; the caller must have at least at + 4
// bytes.
std::uint32_t BigEndianAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

// Writes the most significant byte first. For example, 256 * 1024 = 0x40000 is written as 00 04 00
// 00.
void PutBigEndian(std::uint8_t* out, std::uint32_t value) {
    for (int i = 3; i >= 0; --i) {
        *out++ = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::array<std::uint8_t, kEnvelopeHeaderBytes> HeaderBytes(const EnvelopeHeader& header) {
    std::array<std::uint8_t, kEnvelopeHeaderBytes> bytes{};
    std::copy(kMagic.begin(), kMagic.end(), bytes.begin());
    PutBigEndian(bytes.data() + kOpslimitAt, header.limits.opslimit);
    PutBigEndian(bytes.data() + kMemlimitAt, header.limits.memlimitKiB);
    std::copy(header.salt.begin(), header.salt.end(), bytes.begin() + kSaltAt);
    std::copy(header.nonce.begin(), header.nonce.end(), bytes.begin() + kNonceAt);
    return bytes;
}

// Limits that libsodium accepts and that cannot exhaust the machine.
bool LimitsAreSafe(ArgonLimits limits) {
    // Widened to 64 bits so that a hostile memlimitKiB near 2^32 cannot wrap when multiplied by
    // 1024.
    const std::uint64_t memlimitBytes = std::uint64_t{limits.memlimitKiB} * 1024;
    return limits.opslimit >= crypto_pwhash_OPSLIMIT_MIN && limits.opslimit <= kMaxOpslimit &&
           memlimitBytes >= crypto_pwhash_MEMLIMIT_MIN && limits.memlimitKiB <= kMaxMemlimitKiB;
}

// Whether every character is one of padded Base64's. libsodium 1.0.18 (Debian 12's)
// decodes a byte above 0x7F as a digit ("AAA\xFF" gives the bytes 00 00 3F), since its
// decoder's constant-time comparisons take the signed char: such text must never reach it.
bool AllBase64Characters(std::string_view text) {
    return std::ranges::all_of(text, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '+' || c == '/' || c == '=';
    });
}

}  // namespace

EnvelopeReading ReadEnvelope(std::string_view text) {
    EnvelopeReading reading;
    // The four-character prefix fixes the first three decoded bytes, so they are not compared with
    // kMagic again.
    if (!text.starts_with(kEnvelopeStart)) {
        return reading;
    }
    // The kind stays kNone for any text that fails the Base64 checks, so such text reads as an
    // ordinary message.
    RequireSodium();
    // Padded Base64 of the standard alphabet, all of it, with nothing ignored; libsodium
    // refuses bits left over in the last character, so one text gives one byte string.
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    // The buffer has three bytes of slack beyond the decoded size. For example, 8 characters give
    // a 9-byte buffer for at most 6 bytes.
    std::size_t length = 0;
    const char* end = nullptr;
    // Rejecting a length that is not a multiple of four and any non-alphabet character before the
    // call means only complete padded Base64 reaches libsodium.
    if (text.size() % 4 != 0 || !AllBase64Characters(text) ||
        sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                          &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return reading;
    }
    bytes.resize(length);
    // From here on, the text is known to claim to be an envelope, so each later early return
    // reports it as damaged.
    reading.kind = EnvelopeKind::kDamaged;
    // At least 51 + 16 = 67 bytes are needed: a header and a tag around an empty message.
    if (bytes.size() < kEnvelopeHeaderBytes + kEnvelopeTagBytes) {
        return reading;
    }
    reading.header.limits = {BigEndianAt(bytes, kOpslimitAt), BigEndianAt(bytes, kMemlimitAt)};
    if (!LimitsAreSafe(reading.header.limits)) {
        return reading;
    }
    std::copy_n(bytes.begin() + kSaltAt, kEnvelopeSaltBytes, reading.header.salt.begin());
    std::copy_n(bytes.begin() + kNonceAt, kEnvelopeNonceBytes, reading.header.nonce.begin());
    reading.kind = EnvelopeKind::kEnvelope;
    // For example, 72 decoded bytes give a 5-byte message.
    reading.messageBytes = bytes.size() - kEnvelopeHeaderBytes - kEnvelopeTagBytes;
    reading.sealed = std::move(bytes);
    return reading;
}

EnvelopeReading ReadEnvelope(std::u16string_view text) {
    // Any unit from 0x80 up gives kNone, so the copy below narrows only ASCII units, and each
    // keeps its value.
    if (!text.starts_with(u"WlYB") ||
        std::ranges::any_of(text, [](char16_t unit) { return unit >= 0x80; })) {
        return {};
    }
    const std::string ascii(text.begin(), text.end());
    return ReadEnvelope(std::string_view(ascii));
}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
    // Without this check, a self-move would wipe the very bytes it then keeps.
    if (this != &other) {
        // The old contents are zeroed before they are replaced, so they do not linger in freed
        // memory.
        Wipe();
        bytes_ = std::move(other.bytes_);
    }
    return *this;
}

SecretBytes::~SecretBytes() {
    Wipe();
}

void SecretBytes::Wipe() {
    if (!bytes_.empty()) {
        sodium_memzero(bytes_.data(), bytes_.size());
    }
}

EnvelopeHeader NewEnvelopeHeader(ArgonLimits limits) {
    RequireSodium();
    EnvelopeHeader header;
    header.limits = limits;
    randombytes_buf(header.salt.data(), header.salt.size());
    randombytes_buf(header.nonce.data(), header.nonce.size());
    return header;
}

std::optional<SecretBytes> DeriveEnvelopeKey(std::string_view keywordUtf8,
                                             const EnvelopeHeader& header) {
    RequireSodium();
    // The limits are rechecked here because a header made by NewEnvelopeHeader carries whatever
    // limits the caller gave.
    if (!LimitsAreSafe(header.limits)) {
        return std::nullopt;
    }
    SecretBytes key(kKeyBytes);
    // The output length is that of key, always 32 bytes.
    if (crypto_pwhash(key.data(), key.size(), keywordUtf8.data(), keywordUtf8.size(),
                      header.salt.data(), header.limits.opslimit,
                      std::size_t{header.limits.memlimitKiB} * 1024,
                      crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return std::nullopt;
    }
    return key;
}

std::string SealEnvelope(std::string_view message, const EnvelopeHeader& header,
                         const SecretBytes& key) {
    RequireSodium();
    // The header bytes are also the associated data, so changing the limits, salt or nonce makes
    // OpenEnvelope fail.
    const auto headerBytes = HeaderBytes(header);
    // For example, a 5-byte message gives 51 + 5 + 16 = 72 bytes, which is 96 Base64 characters.
    std::vector<std::uint8_t> sealed(kEnvelopeHeaderBytes + message.size() + kEnvelopeTagBytes);
    std::copy(headerBytes.begin(), headerBytes.end(), sealed.begin());
    unsigned long long cipherLength = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        sealed.data() + kEnvelopeHeaderBytes, &cipherLength,
        reinterpret_cast<const unsigned char*>(message.data()), message.size(), headerBytes.data(),
        headerBytes.size(), nullptr, header.nonce.data(), key.data());
    return Base64Text(sealed);
}

std::string Base64Text(const std::vector<std::uint8_t>& bytes) {
    RequireSodium();
    // The encoded length libsodium reports includes a terminating zero.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);  // the terminating zero
    return text;
}

std::optional<SecretBytes> OpenEnvelope(const EnvelopeReading& envelope, const SecretBytes& key) {
    RequireSodium();
    // Requiring kEnvelope guarantees that sealed holds at least 67 bytes, so the subtractions
    // below cannot wrap.
    if (envelope.kind != EnvelopeKind::kEnvelope || key.size() != kKeyBytes) {
        return std::nullopt;
    }
    // The buffer is SecretBytes, so a failed decryption still zeroes whatever was written into it.
    SecretBytes message(envelope.messageBytes);
    unsigned long long messageLength = 0;
    const std::uint8_t* cipher = envelope.sealed.data() + kEnvelopeHeaderBytes;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(message.data(), &messageLength, nullptr, cipher,
                                                   envelope.sealed.size() - kEnvelopeHeaderBytes,
                                                   envelope.sealed.data(), kEnvelopeHeaderBytes,
                                                   envelope.header.nonce.data(), key.data()) != 0) {
        return std::nullopt;
    }
    return message;
}

void WipeText(std::string& text) {
    if (!text.empty()) {
        sodium_memzero(text.data(), text.size());
    }
}

std::string KeywordBytes(std::u16string_view keyword) {
    return EncodeUtf8(keyword);
}

}  // namespace zarventa
