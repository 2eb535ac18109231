#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace sc {

// Rijndael with a 256-bit block (AES fixes the block at 128 bits; no maintained library on the
// target offers this size), for keys of 128, 192 or 256 bits. One block at a time; the mode of
// operation is the caller's.
class Rijndael256 {
public:
    static constexpr size_t blockSize = 32;
    using Block = std::array<std::uint8_t, blockSize>;

    // `key` is 16, 24 or 32 bytes; any other size throws std::invalid_argument.
    explicit Rijndael256(std::span<const std::uint8_t> key);

    Block encrypt(const Block& in) const;
    Block decrypt(const Block& in) const;

private:
    static constexpr int rounds = 14; // max(key words, block words) + 6, and the block has 8 words
    std::array<std::array<std::uint8_t, blockSize>, rounds + 1> roundKeys_{};
};

} // namespace sc
