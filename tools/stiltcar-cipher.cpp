// stiltcar-cipher encipher PASSWORD < plain > enciphered
// stiltcar-cipher decipher PASSWORD < enciphered > plain
//
// The address file's cipher (StringCipher) from the command line; the build makes the packaged
// address file with it. Exit status 1 with a message for a wrong password, damaged input or a
// plain input that is not text, 2 for a bad command line.
#include <iostream>
#include <iterator>
#include <string>

#include "ads/StringCipher.h"

int main(int argc, char** argv) {
    const std::string usage = "usage: stiltcar-cipher encipher|decipher PASSWORD < input > output\n";
    if (argc != 3) {
        std::cerr << usage;
        return 2;
    }
    const std::string mode = argv[1], password = argv[2];
    if (mode != "encipher" && mode != "decipher") {
        std::cerr << "stiltcar-cipher: unknown mode '" << mode << "'\n" << usage;
        return 2;
    }
    std::cin >> std::noskipws;
    const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    try {
        if (mode == "encipher") {
            if (!sc::StringCipher::isText(input)) {
                std::cerr << "stiltcar-cipher: the input is not text (UTF-8), which is all this cipher carries\n";
                return 1;
            }
            std::cout << sc::StringCipher::Encrypt(input, password) << "\n";
            return 0;
        }
        std::string why;
        const auto plain = sc::StringCipher::Decrypt(input, password, &why);
        if (!plain) {
            std::cerr << "stiltcar-cipher: cannot decipher the input: " << why << "\n";
            return 1;
        }
        std::cout << *plain;
        return std::cout ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "stiltcar-cipher: " << e.what() << "\n";
        return 1;
    }
}
