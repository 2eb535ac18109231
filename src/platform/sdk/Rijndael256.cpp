/*
 * Encrypts and decrypts single 32-byte blocks with table lookups for the S-box and plain field
 * arithmetic for the column mixing. The constructor expands the key into 15 round keys; after that
 * both directions only read them, working on a local copy of the block. Decryption undoes the
 * steps of encryption in reverse order with the same round keys.
 */
#include "platform/sdk/Rijndael256.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace sc {

namespace {

using Byte = std::uint8_t;
constexpr int kColumns = 8; // 32-bit words in a block

// Multiplies by 2 in GF(2^8): a bit shifted out at the top is folded back in with 0x1b, so 0x80
// becomes 0x1b.
constexpr Byte xtime(Byte b) { return static_cast<Byte>((b << 1) ^ ((b & 0x80) ? 0x1b : 0)); }

// Shift-and-add multiplication, where adding is XOR: 0x57 times 3 is 0x57 ^ 0xae = 0xf9.
constexpr Byte mul(Byte a, Byte b) {
    Byte r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a = xtime(a);
        b >>= 1;
    }
    return r;
}

struct Boxes {
    std::array<Byte, 256> s{}, inv{};
};

// The S-box from its definition: the multiplicative inverse in GF(2^8), then the affine map.
constexpr Boxes makeBoxes() {
    Boxes b;
    for (int x = 0; x < 256; ++x) {
        Byte inverse = 0;
        // Zero has no inverse; the `&& x` skips the search and leaves 0, so s[0] is 0x63.
        for (int y = 1; y < 256 && x; ++y)
            if (mul(static_cast<Byte>(x), static_cast<Byte>(y)) == 1) inverse = static_cast<Byte>(y);
        Byte v = inverse;
        Byte out = 0x63;
        // XORs in the inverse and its rotations by 1 to 4 bits. For x = 1 that is 0x63 ^ 0x1f =
        // 0x7c.
        for (int i = 0; i < 5; ++i) {
            out ^= v;
            v = static_cast<Byte>((v << 1) | (v >> 7));
        }
        b.s[static_cast<size_t>(x)] = out;
    }
    for (int x = 0; x < 256; ++x) b.inv[b.s[static_cast<size_t>(x)]] = static_cast<Byte>(x);
    return b;
}

const Boxes& boxes() {
    // Kept in a static, since the search for inverses tries up to 255 products for each byte.
    static const Boxes b = makeBoxes();
    return b;
}

// Row r of a 256-bit block moves left by 0, 1, 3 and 4 columns.
constexpr int kShift[4] = {0, 1, 3, 4};

using State = Rijndael256::Block; // byte r + 4 c is row r, column c

void addRoundKey(State& s, const State& k) {
    for (size_t i = 0; i < s.size(); ++i) s[i] ^= k[i];
}

void subBytes(State& s, const std::array<Byte, 256>& box) {
    for (Byte& b : s) b = box[b];
}

void shiftRows(State& s, bool inverse) {
    // Rows are rewritten in place, so the sources must come from a copy.
    const State t = s;
    for (int r = 1; r < 4; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // Adding kColumns keeps the remainder from going negative. In row 2, column 0 takes
            // from column 3 going forward and from column 5 going back.
            const int from = inverse ? (c - kShift[r] + kColumns) % kColumns : (c + kShift[r]) % kColumns;
            s[static_cast<size_t>(r + 4 * c)] = t[static_cast<size_t>(r + 4 * from)];
        }
}

void mixColumns(State& s, bool inverse) {
    // The two sets of factors are inverse matrices: one diagonal entry of their product is 2*14 ^
    // 3*9 ^ 13 ^ 11 = 1 in this field.
    const Byte m0 = inverse ? 14 : 2, m1 = inverse ? 11 : 3, m2 = inverse ? 13 : 1, m3 = inverse ? 9 : 1;
    for (int c = 0; c < kColumns; ++c) {
        Byte* col = &s[static_cast<size_t>(4 * c)];
        const Byte a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        col[0] = mul(a0, m0) ^ mul(a1, m1) ^ mul(a2, m2) ^ mul(a3, m3);
        col[1] = mul(a0, m3) ^ mul(a1, m0) ^ mul(a2, m1) ^ mul(a3, m2);
        col[2] = mul(a0, m2) ^ mul(a1, m3) ^ mul(a2, m0) ^ mul(a3, m1);
        col[3] = mul(a0, m1) ^ mul(a1, m2) ^ mul(a2, m3) ^ mul(a3, m0);
    }
}

} // namespace

Rijndael256::Rijndael256(std::span<const std::uint8_t> key) {
    const size_t nk = key.size() / 4;
    if (key.size() != 16 && key.size() != 24 && key.size() != 32)
        throw std::invalid_argument("a Rijndael key is 16, 24 or 32 bytes, not " + std::to_string(key.size()));
    const auto& s = boxes().s;
    // 8 columns for each of 15 round keys makes 120 words.
    const size_t words = static_cast<size_t>(kColumns * (rounds + 1));
    std::vector<std::array<Byte, 4>> w(words);
    for (size_t i = 0; i < nk; ++i) w[i] = {key[4 * i], key[4 * i + 1], key[4 * i + 2], key[4 * i + 3]};
    Byte rcon = 1;
    // Each word is the one nk places back XORed with the previous word, which is first transformed
    // at the start of every group of nk.
    for (size_t i = nk; i < words; ++i) {
        std::array<Byte, 4> t = w[i - 1];
        if (i % nk == 0) {
            t = {static_cast<Byte>(s[t[1]] ^ rcon), s[t[2]], s[t[3]], s[t[0]]};
            // A 16-byte key takes 29 of these steps, so rcon runs past 0x80 and relies on the
            // reduction in xtime.
            rcon = xtime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            t = {s[t[0]], s[t[1]], s[t[2]], s[t[3]]};
        }
        for (int b = 0; b < 4; ++b) w[i][static_cast<size_t>(b)] = w[i - nk][static_cast<size_t>(b)] ^ t[static_cast<size_t>(b)];
    }
    for (int r = 0; r <= rounds; ++r)
        for (int c = 0; c < kColumns; ++c)
            for (int b = 0; b < 4; ++b)
                roundKeys_[static_cast<size_t>(r)][static_cast<size_t>(4 * c + b)] =
                    w[static_cast<size_t>(r * kColumns + c)][static_cast<size_t>(b)];
}

Rijndael256::Block Rijndael256::encrypt(const Block& in) const {
    State s = in;
    addRoundKey(s, roundKeys_[0]);
    for (int r = 1; r <= rounds; ++r) {
        subBytes(s, boxes().s);
        shiftRows(s, false);
        // The last round has no column mixing, and decrypt relies on that by starting without it.
        if (r != rounds) mixColumns(s, false);
        addRoundKey(s, roundKeys_[static_cast<size_t>(r)]);
    }
    return s;
}

Rijndael256::Block Rijndael256::decrypt(const Block& in) const {
    State s = in;
    addRoundKey(s, roundKeys_[rounds]);
    for (int r = rounds - 1; r >= 0; --r) {
        // Shifting moves whole bytes and substitution changes each on its own, so these two could
        // swap places. The key must be added before the inverse mixing, though, because the round
        // keys are stored as encryption uses them.
        shiftRows(s, true);
        subBytes(s, boxes().inv);
        addRoundKey(s, roundKeys_[static_cast<size_t>(r)]);
        if (r != 0) mixColumns(s, true);
    }
    return s;
}

} // namespace sc
