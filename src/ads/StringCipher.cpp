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
    const size_t pad = Rijndael256::blockSize - padded.size() % Rijndael256::blockSize;
    padded.insert(padded.end(), pad, static_cast<std::uint8_t>(pad));

    Bytes out = salt;
    out.insert(out.end(), iv.begin(), iv.end());
    Block chain;
    std::copy(iv.begin(), iv.end(), chain.begin());
    for (size_t at = 0; at < padded.size(); at += Rijndael256::blockSize) {
        Block b;
        for (size_t i = 0; i < b.size(); ++i) b[i] = padded[at + i] ^ chain[i];
        chain = cipher.encrypt(b);
        out.insert(out.end(), chain.begin(), chain.end());
    }
    return base64Encode(out);
}

std::optional<std::string> StringCipher::Decrypt(const std::string& cipherText, const std::string& password, std::string* error) {
    const auto first = cipherText.find_first_not_of(" \t\r\n");
    const auto last = cipherText.find_last_not_of(" \t\r\n");
    const std::string_view text =
        first == std::string::npos ? std::string_view() : std::string_view(cipherText).substr(first, last - first + 1);
    const std::optional<Bytes> bytes = base64Decode(text);
    if (!bytes) return failed(error, "not Base64");
    const size_t head = saltSize + ivSize;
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
        chain = in;
    }
    const auto pad = static_cast<unsigned char>(plain.back());
    if (pad == 0 || pad > Rijndael256::blockSize) return failed(error, "wrong password or damaged input (bad padding)");
    for (size_t i = plain.size() - pad; i < plain.size(); ++i)
        if (static_cast<unsigned char>(plain[i]) != pad) return failed(error, "wrong password or damaged input (bad padding)");
    plain.resize(plain.size() - pad);
    return plain;
}

} // namespace sc
