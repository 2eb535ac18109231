#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace sc {

// The packaged address file's cipher: Base64 of a 32-byte salt, a 32-byte initialisation
// vector and the cipher text; the key is 32 bytes of PBKDF2 (HMAC-SHA1, 1000 iterations) of
// the password and the salt; the cipher is Rijndael with a 256-bit block in CBC mode with
// PKCS#7 padding.
struct StringCipher {
    static constexpr int iterations = 1000;
    static constexpr size_t saltSize = 32, ivSize = 32, keySize = 32;

    // The plain text, or nullopt with `error` saying why (damaged input, or a wrong password,
    // which shows as a bad padding or as bytes that are not text). Spaces and line breaks
    // around the text are ignored.
    static std::optional<std::string> Decrypt(const std::string& cipherText, const std::string& password,
                                              std::string* error = nullptr);
    // Well-formed UTF-8: what this cipher carries, and so what a deciphering must give.
    static bool isText(std::string_view s);
    // A new random salt and vector every call.
    static std::string Encrypt(const std::string& plainText, const std::string& password);
};

} // namespace sc
