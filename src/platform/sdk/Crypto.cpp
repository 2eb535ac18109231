/*
 * Wraps OpenSSL's Base64, PBKDF2 and random source in functions that work on byte vectors.
 * Decoding checks the text itself and then encodes the result again to compare, while failures of
 * key derivation and of the random source are thrown.
 */
#include "platform/sdk/Crypto.h"

#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace sc {

std::string base64Encode(const Bytes& bytes) {
    // Every started group of 3 bytes takes 4 characters: 4 bytes give 4 * (6 / 3) = 8. OpenSSL
    // also writes a closing zero, which lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<Bytes> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            // "=" may stand only in the last two places: "A=BC" fails here, and "AB=C" fails below
            // because a letter follows padding.
            if (i + 2 < text.size()) return std::nullopt;
            ++padding;
        } else if (!letter || padding) {
            return std::nullopt;
        }
    }
    Bytes out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    // OpenSSL counts padding as zero bytes: "TQ==" yields 3, and taking off 2 leaves the single
    // byte "M". "TR==" yields the same byte but encodes back to "TQ==", so the comparison below
    // refuses it.
    if (n < 0 || static_cast<size_t>(n) < padding) return std::nullopt;
    out.resize(static_cast<size_t>(n) - padding);
    // Stray bits in the last group would decode the same as clean ones: only the canonical form
    // of the bytes is taken.
    if (base64Encode(out) != text) return std::nullopt;
    return out;
}

Bytes pbkdf2HmacSha1(std::string_view password, const Bytes& salt, int iterations, size_t length) {
    Bytes out(length);
    if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                               iterations, static_cast<int>(length), out.data()) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

Bytes randomBytes(size_t count) {
    Bytes out(count);
    if (RAND_bytes(out.data(), static_cast<int>(count)) != 1) throw std::runtime_error("no random bytes to be had");
    return out;
}

} // namespace sc
