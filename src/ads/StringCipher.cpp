/*
 * Encrypts text under a password and turns it back. Encrypt draws a new salt and start block for
 * each call, derives the key from password and salt, chains the padded blocks and returns salt,
 * start block and cipher blocks in that order as Base64. Decrypt cuts the same layout apart, so
 * the sizes, the iteration count and the order must match on both sides, or text encrypted earlier
 * can no longer be read.
 */
#include "ads/StringCipher.h"

#include <algorithm>

#include "platform/sdk/Crypto.h"
#include "platform/sdk/Rijndael256.h"

namespace sc {

namespace {

using Block = Rijndael256::Block;

Rijndael256 cipherFor(const std::string& password, const Bytes& salt) {
    const Bytes key = pbkdf2HmacSha1(password, salt, StringCipher::iterations, StringCipher::keySize);
    return Rijndael256(key);
}

} // namespace

// Checks for well-formed UTF-8, one character a turn: n is the number of bytes that follow the
// lead byte and `lowest` the smallest code that needs that many. Empty text passes.
bool StringCipher::isText(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        unsigned lowest = 0;
        if (c < 0x80) n = 0;
        else if (c >= 0xC2 && c <= 0xDF) n = 1, lowest = 0x80;
        else if (c >= 0xE0 && c <= 0xEF) n = 2, lowest = 0x800;
        else if (c >= 0xF0 && c <= 0xF4) n = 3, lowest = 0x10000;
        else return false;
        // The last following byte sits at i + n, so this keeps the loop below from reading past
        // the end.
        if (i + n >= s.size() && n > 0) return false;
        // The mask keeps the lead byte's own bits. For C3 A9 it leaves 3, and the loop makes 3 *
        // 64 + 0x29 = 0xE9.
        unsigned code = n == 0 ? c : (c & (0x3Fu >> n));
        for (size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            code = (code << 6) | (d & 0x3F);
        }
        // Refuses codes written longer than needed (E0 80 80 gives 0, below 0x800), codes beyond
        // the Unicode range and surrogates.
        if (n > 0 && (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) return false;
        i += n + 1;
    }
    return true;
}

namespace {

// Lets Decrypt give up in one statement; the caller may pass no error string.
std::optional<std::string> failed(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

} // namespace

std::string StringCipher::Encrypt(const std::string& plainText, const std::string& password) {
    const Bytes salt = randomBytes(saltSize);
    const Bytes iv = randomBytes(ivSize);
    const Rijndael256 cipher = cipherFor(password, salt);
    Bytes padded(plainText.begin(), plainText.end());
    // Runs from 1 to a full block, never 0: text that is three bytes short of a block gets three
    // bytes of value 3, and text that already fills its blocks gets a whole block more. The last
    // byte therefore always tells how much to remove.
    const size_t pad = Rijndael256::blockSize - padded.size() % Rijndael256::blockSize;
    padded.insert(padded.end(), pad, static_cast<std::uint8_t>(pad));

    Bytes out = salt;
    out.insert(out.end(), iv.begin(), iv.end());
    Block chain;
    std::copy(iv.begin(), iv.end(), chain.begin());
    for (size_t at = 0; at < padded.size(); at += Rijndael256::blockSize) {
        Block b;
        // Each block is mixed with the cipher block before it, the first one with the start block,
        // so equal plain blocks do not give equal output.
        for (size_t i = 0; i < b.size(); ++i) b[i] = padded[at + i] ^ chain[i];
        chain = cipher.encrypt(b);
        out.insert(out.end(), chain.begin(), chain.end());
    }
    return base64Encode(out);
}

std::optional<std::string> StringCipher::Decrypt(const std::string& cipherText, const std::string& password, std::string* error) {
    // White space around the text is dropped; text of nothing else becomes an empty view and is
    // refused further down.
    const auto first = cipherText.find_first_not_of(" \t\r\n");
    const auto last = cipherText.find_last_not_of(" \t\r\n");
    const std::string_view text =
        first == std::string::npos ? std::string_view() : std::string_view(cipherText).substr(first, last - first + 1);
    const std::optional<Bytes> bytes = base64Decode(text);
    if (!bytes) return failed(error, "not Base64");
    const size_t head = saltSize + ivSize;
    // The size is compared before the subtraction, which would wrap round for short input. At
    // least one cipher block is required, so `plain` is not empty when its last byte is read.
    if (bytes->size() < head + Rijndael256::blockSize || (bytes->size() - head) % Rijndael256::blockSize != 0)
        return failed(error, "too short, or not whole blocks");
    const Bytes salt(bytes->begin(), bytes->begin() + saltSize);
    const Rijndael256 cipher = cipherFor(password, salt);
    Block chain;
    std::copy(bytes->begin() + saltSize, bytes->begin() + head, chain.begin());
    std::string plain;
    for (size_t at = head; at < bytes->size(); at += Rijndael256::blockSize) {
        Block in;
        std::copy(bytes->begin() + static_cast<long>(at), bytes->begin() + static_cast<long>(at + in.size()), in.begin());
        const Block out = cipher.decrypt(in);
        for (size_t i = 0; i < out.size(); ++i) plain += static_cast<char>(out[i] ^ chain[i]);
        // The chain takes the cipher block as it was read, not the decrypted one, to mirror
        // Encrypt.
        chain = in;
    }
    const auto pad = static_cast<unsigned char>(plain.back());
    if (pad == 0 || pad > Rijndael256::blockSize) return failed(error, "wrong password or damaged input (bad padding)");
    // `pad` is at most one block and `plain` holds at least one, so the start index cannot fall
    // below zero.
    for (size_t i = plain.size() - pad; i < plain.size(); ++i)
        if (static_cast<unsigned char>(plain[i]) != pad) return failed(error, "wrong password or damaged input (bad padding)");
    plain.resize(plain.size() - pad);
    // Padding alone lets about one wrong password in 256 through; what a wrong key gives is
    // almost never well-formed UTF-8 as well.
    if (!isText(plain)) return failed(error, "wrong password or damaged input (not text)");
    return plain;
}

} // namespace sc
