#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sc {

using Bytes = std::vector<std::uint8_t>;

// Standard Base64 with padding, on OpenSSL.
std::string base64Encode(const Bytes& bytes);
// Strict: only the standard alphabet, the length a multiple of 4, "=" only as the last one or two
// characters, and no stray bits in the last group; anything else gives nullopt. Line breaks and
// spaces are not skipped.
std::optional<Bytes> base64Decode(std::string_view text);

// PBKDF2 (RFC 2898) with HMAC-SHA1, on OpenSSL.
Bytes pbkdf2HmacSha1(std::string_view password, const Bytes& salt, int iterations, size_t length);

// Bytes from the system's random source; throws std::runtime_error when it has none.
Bytes randomBytes(size_t count);

} // namespace sc
