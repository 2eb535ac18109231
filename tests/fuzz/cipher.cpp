// The packaged address file's cipher text, deciphered as the start-up scene does.
#include "FuzzSupport.h"
#include "ads/StringCipher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    sc::StringCipher::Decrypt(std::string(sc::fuzz::text(data, size)), "a password of sixteen", &why);
    return 0;
}
