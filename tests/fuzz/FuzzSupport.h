/*
 * Hands the raw fuzz input to the targets as text or as a file.
 */
#pragma once
// What the fuzz targets share: a scratch folder for the file under test, kept for the whole run.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace sc::fuzz {

inline const std::filesystem::path& scratch() {
    // Runs once per process; mkdtemp fills in the X's in place, so the pattern must be a writable
    // string.
    static const std::filesystem::path dir = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/stiltcar-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return dir;
}

inline std::filesystem::path writeFile(const std::string& name, std::string_view bytes) {
    const auto file = scratch() / name;
    std::filesystem::create_directories(file.parent_path());
    // Truncating drops a longer earlier input, and the temporary stream closes before the path is
    // returned.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

// Borrows the fuzzer's buffer without copying.
inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace sc::fuzz
