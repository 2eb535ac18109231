/*
 * Checks the cipher from the bottom up: the Rijndael block, the PBKDF2 key derivation, strict
 * Base64, and then StringCipher, whose output is Base64 over salt, vector and cipher blocks. The
 * lower layers are compared with published answers, the upper ones by round trips and by inputs
 * that must be refused. The last tests run the command-line tool as a separate process, with files
 * as its input and output, and decipher the address file among the build's assets. The small
 * helpers at the top convert between hex text, byte vectors and fixed blocks.
 */
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "ads/StringCipher.h"
#include "platform/core/BuildSettings.h"
#include "platform/sdk/Crypto.h"
#include "platform/sdk/Rijndael256.h"

namespace sc::test {
namespace {

// Takes two digits a byte, so "2b7e" gives 0x2b and 0x7e. The loop condition needs a full pair, so
// an odd last digit is dropped.
Bytes hex(std::string_view h) {
    Bytes out;
    for (size_t i = 0; i + 1 < h.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(h.substr(i, 2)), nullptr, 16)));
    return out;
}

std::string hexOf(const Bytes& b) {
    static const char* d = "0123456789abcdef";
    std::string out;
    // High half first: 0x2b is written as "2" from the shift and "b" from the mask, which makes
    // this the inverse of hex for lower-case text.
    for (auto c : b) out += {d[c >> 4], d[c & 15]};
    return out;
}

// The input must not be longer than a block, since the copy has no bound of its own. A shorter one
// is filled up with zeros by the initialiser.
Rijndael256::Block block(const Bytes& b) {
    Rijndael256::Block out{};
    std::copy(b.begin(), b.end(), out.begin());
    return out;
}

struct KnownAnswer {
    const char* key;
    const char* plain;
    const char* cipher;
};

class RijndaelKnownAnswers : public ::testing::TestWithParam<KnownAnswer> {};

TEST_P(RijndaelKnownAnswers, EnciphersAndDeciphersTheBlock) {
    const KnownAnswer& k = GetParam();
    const Rijndael256 r(hex(k.key));
    // Both directions are compared with fixed answers. A round trip alone would miss a mistake
    // that encrypt and decrypt share and cancel between them.
    const auto c = r.encrypt(block(hex(k.plain)));
    EXPECT_EQ(hexOf(Bytes(c.begin(), c.end())), k.cipher);
    const auto p = r.decrypt(block(hex(k.cipher)));
    EXPECT_EQ(hexOf(Bytes(p.begin(), p.end())), k.plain);
}

// Gladman's vectors for the 256-bit block, with 128-, 192- and 256-bit keys, and one with a
// single key bit set over a zero block.
INSTANTIATE_TEST_SUITE_P(
    Block256, RijndaelKnownAnswers,
    ::testing::Values(
        KnownAnswer{"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
                    "7d15479076b69a46ffb3b3beae97ad8313f622f67fedb487de9f06b9ed9c8f19"},
        KnownAnswer{"2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da5",
                    "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
                    "5d7101727bb25781bf6715b0e6955282b9610e23a43c2eb062699f0ebf5887b2"},
        KnownAnswer{"2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
                    "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
                    "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
        KnownAnswer{"8000000000000000000000000000000000000000000000000000000000000000",
                    "0000000000000000000000000000000000000000000000000000000000000000",
                    "e62abce069837b65309be4eda2c0e149fe56c07b7082d3287f592c4a4927a277"}));

TEST(Rijndael, AKeyOfAnotherSizeIsRefused) {
    // 20 bytes lies between the accepted 16 and 24, so a size has to match exactly and is not
    // rounded or padded.
    EXPECT_THROW(Rijndael256(Bytes(20)), std::invalid_argument);
    EXPECT_THROW(Rijndael256{Bytes{}}, std::invalid_argument);
}

// Password and salt are std::string rather than C strings because one case has zero bytes inside
// them.
struct Pbkdf2Case {
    std::string password, salt;
    int iterations;
    size_t length;
    const char* key;
};

class Pbkdf2 : public ::testing::TestWithParam<Pbkdf2Case> {};

TEST_P(Pbkdf2, GivesTheKeyOfRfc6070) {
    const Pbkdf2Case& c = GetParam();
    EXPECT_EQ(hexOf(pbkdf2HmacSha1(c.password, Bytes(c.salt.begin(), c.salt.end()), c.iterations, c.length)), c.key);
}

// SHA-1 yields 20 bytes a round of output, so the 25-byte case needs a second output block and the
// 16-byte case cuts the first one short. In the last case the explicit lengths 9 and 5 keep the
// zero byte and what follows it; a plain literal would end at the zero.
INSTANTIATE_TEST_SUITE_P(
    Rfc6070, Pbkdf2,
    ::testing::Values(Pbkdf2Case{"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
                      Pbkdf2Case{"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
                      Pbkdf2Case{"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
                      Pbkdf2Case{"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
                                 "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
                      Pbkdf2Case{std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16,
                                 "56fa6aa75548099dcc37d7f03425e0c3"}));

TEST(Base64, DecodesOnlyTheStrictForm) {
    EXPECT_EQ(base64Decode("Zm9vYmFy"), (Bytes{'f', 'o', 'o', 'b', 'a', 'r'}));
    EXPECT_EQ(base64Decode("Zm9vYg=="), (Bytes{'f', 'o', 'o', 'b'}));
    EXPECT_EQ(base64Decode("Zm9vYmE="), (Bytes{'f', 'o', 'o', 'b', 'a'}));
    EXPECT_EQ(base64Decode(""), Bytes{});
    // The refused forms are: padding cut short or absent, a space, a trailing line break, "=" in
    // the middle, too much padding, and the "-" and "_" alphabet. "Zm9vYh==" looks regular, but h
    // is 33, binary 100001, and its low four bits belong to no byte; the strict form wants them
    // zero, as in "Zm9vYg==".
    for (const char* bad : {"Zm9vYg=", "Zm9vYg", "Zm9v Yg==", "Zm9vYg==\n", "Zm=vYg==", "Zm9vY===", "Zm9vYh==", "Zm9v-_8=", "===="})
        EXPECT_FALSE(base64Decode(bad).has_value()) << bad;
    EXPECT_EQ(base64Encode({'f', 'o', 'o', 'b'}), "Zm9vYg==");
}

TEST(StringCipher, RoundTripsTextsOfEveryLengthAroundTheBlock) {
    // Up to 97 so that the lengths pass 32, 64 and 96 from both sides. The size formula gives 96
    // bytes for 31 characters but 128 for 32, since a text that fills its block gets another one
    // of padding.
    for (size_t n = 0; n <= 97; ++n) {
        std::string plain;
        for (size_t i = 0; i < n; ++i) plain += static_cast<char>('a' + i % 26);
        const std::string enciphered = StringCipher::Encrypt(plain, "0123456789abcdef");
        EXPECT_EQ(StringCipher::Decrypt(enciphered, "0123456789abcdef"), plain) << n;
        // A block of padding always follows: whole blocks of 32, after the salt and the vector.
        EXPECT_EQ(base64Decode(enciphered)->size(), 64 + (n / 32 + 1) * 32) << n;
    }
}

TEST(StringCipher, EachEncipheringUsesANewSaltAndVector) {
    // Same text and same password, so a difference can come only from what is drawn afresh for
    // each call.
    EXPECT_NE(StringCipher::Encrypt("same", "pw"), StringCipher::Encrypt("same", "pw"));
}

TEST(StringCipher, AWrongPasswordOrDamagedInputGivesNothingAndSaysWhy) {
    const std::string enciphered = StringCipher::Encrypt("<Root><IDs xmlURL=\"http://x/\"/></Root>", "right password!!");
    std::string why;
    EXPECT_FALSE(StringCipher::Decrypt(enciphered, "wrong password!!", &why).has_value());
    EXPECT_NE(why.find("wrong password or damaged input"), std::string::npos) << why;
    std::string damaged = enciphered;
    // Six characters from the end lies inside the last cipher block but ahead of the closing
    // padding group. The result is still valid Base64, so the refusal must come from deciphering.
    // Choosing between A and B makes sure the character really changes.
    damaged[damaged.size() - 6] = damaged[damaged.size() - 6] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(StringCipher::Decrypt(damaged, "right password!!").has_value());
    EXPECT_FALSE(StringCipher::Decrypt("not base64!", "right password!!", &why).has_value());
    EXPECT_EQ(why, "not Base64");
    // 64 bytes are just the salt and the vector, with no cipher block after them.
    EXPECT_FALSE(StringCipher::Decrypt(base64Encode(Bytes(64)), "right password!!", &why).has_value());
    EXPECT_EQ(why, "too short, or not whole blocks");
    // The line break a text file ends with is not part of the text.
    EXPECT_TRUE(StringCipher::Decrypt(enciphered + "\n", "right password!!").has_value());
}

TEST(StringCipher, NoWrongPasswordGetsThrough) {
    // About one in 256 of them leaves a valid padding; none may pass as the text.
    const std::string enciphered = StringCipher::Encrypt("<Root/>", "right password!!");
    int through = 0;
    // With 1500 tries, about six can be expected to end in a valid padding by chance, so the check
    // that follows the padding gets real work here.
    for (int i = 0; i < 1500; ++i) through += StringCipher::Decrypt(enciphered, "wrong " + std::to_string(i)).has_value();
    EXPECT_EQ(through, 0);
}

TEST(StringCipher, TextIsWellFormedUtf8) {
    // The refused sequences are a lead byte without its continuation, a lone continuation byte, an
    // overlong form of "/", a surrogate, a code point above U+10FFFF, and a three-byte character
    // cut after two. The accepted ones cover lengths from one to four bytes.
    const struct {
        std::string bytes;
        bool text;
    } cases[] = {
        {"", true},          {"plain <xml/>", true}, {"gr\xC3\xBC\xC3\x9F", true}, {"\xE2\x82\xAC \xF0\x9F\x9A\x97", true},
        {"\xC3", false},     {"\x80", false},        {"\xC0\xAF", false},      {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false}, {"\xE2\x82", false},
    };
    for (const auto& c : cases) EXPECT_EQ(StringCipher::isText(c.bytes), c.text) << testing::PrintToString(c.bytes);
}

// ---- the command-line tool ---------------------------------------------------------------

std::string readAll(const std::filesystem::path& p) {
    // Binary mode keeps each byte as stored, which matters because the callers compare line breaks
    // and cipher text exactly.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int tool(const std::string& args, const std::filesystem::path& in, const std::filesystem::path& out, const std::filesystem::path& err) {
    // The paths are put in single quotes and so must not contain one. The arguments are left
    // unquoted on purpose of splitting: the shell breaks "encipher pw" into two words.
    const std::string command = std::string("'") + STILTCAR_CIPHER_EXE + "' " + args + " < '" + in.string() + "' > '" + out.string() +
                                "' 2> '" + err.string() + "'";
    const int status = std::system(command.c_str());
    // A tool ended by a signal has no exit code and gives -1, which matches none of the expected
    // results.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CipherTool, EnciphersAndDeciphersAndRefusesAWrongPassword) {
    TempDir dir;
    const auto plain = dir.path() / "plain", enc = dir.path() / "enc", back = dir.path() / "back", err = dir.path() / "err";
    // The lengths sit on and around the 32-byte block. A line break as the last character shows
    // that the tool neither strips one nor adds one.
    for (size_t n : {0, 31, 32, 33, 64}) {
        std::string text(n, 'x');
        if (n) text.back() = '\n';
        std::ofstream(plain, std::ios::binary) << text;
        ASSERT_EQ(tool("encipher pw0123456789abcd", plain, enc, err), 0) << readAll(err);
        ASSERT_EQ(tool("decipher pw0123456789abcd", enc, back, err), 0) << readAll(err);
        EXPECT_EQ(readAll(back), text) << n;
    }
    // Exit code 1 means the input could not be processed; an unknown command gives 2.
    EXPECT_EQ(tool("decipher another-password", enc, back, err), 1);
    EXPECT_NE(readAll(err).find("cannot decipher the input: wrong password or damaged input"), std::string::npos) << readAll(err);
    EXPECT_EQ(tool("decipher pw0123456789abcd", plain, back, err), 1);
    EXPECT_EQ(tool("scramble pw", plain, back, err), 2);
    // The byte 0xFF cannot occur in UTF-8, so the tool must refuse this before enciphering. The
    // length 9 counts the two raw bytes, the space and "binary".
    std::ofstream(plain, std::ios::binary) << std::string("\xFF\xFE binary", 9);
    EXPECT_EQ(tool("encipher pw0123456789abcd", plain, enc, err), 1);
    EXPECT_NE(readAll(err).find("not text"), std::string::npos) << readAll(err);
}

// Ties three things in the assets together: the application id names the file, the configured
// password opens it, and the text inside holds an https address. Changing one without the others
// fails here.
TEST(CipherTool, TheBuildsAddressFileDeciphersWithTheConfiguredPassword) {
    const BuildSettings settings = loadBuildSettings(std::filesystem::path(STILTCAR_SOURCE_ASSETS) / "build-settings.json");
    const auto file = settings.streamingAssets / (settings.applicationId + ".xml");
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    std::string why;
    const auto plain = StringCipher::Decrypt(readAll(file), settings.addressFilePassword, &why);
    ASSERT_TRUE(plain.has_value()) << why;
    EXPECT_NE(plain->find("xmlURL=\"https://"), std::string::npos) << *plain;
    EXPECT_FALSE(StringCipher::Decrypt(readAll(file), "not-the-password").has_value());
}

} // namespace
} // namespace sc::test
