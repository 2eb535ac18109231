#pragma once
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace sc {

// Deeper nesting than any of our files needs; the JSON library copies and prints values
// recursively, so a bound here is what keeps a hostile file from exhausting the stack.
constexpr int kMaxJsonDepth = 256;

// Text that is not JSON we accept. The message says where ("line 3, column 7" or the path of
// the value, "objects[2].name") and what is wrong; the reader puts the file name in front.
struct JsonSyntaxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses JSON text, also refusing nesting deeper than kMaxJsonDepth, a key given twice in one
// object (the later one would silently win) and numbers no double can hold. Throws
// JsonSyntaxError and nothing else.
nlohmann::json parseJson(std::string_view text);

// Reads a whole file; throws JsonSyntaxError ("cannot open: ...") when it cannot.
std::string readTextFile(const std::filesystem::path& file);

// At most `max` characters of the value as written, "..." when cut; never prints more of a big
// value than it shows.
std::string quoteJson(const nlohmann::json& value, std::size_t max = 40);

// A JSON number as V when it fits exactly: integers must be whole and within V's range, floats
// finite and within V's range. Nothing otherwise, including for non-numbers.
template <class V>
std::optional<V> jsonAs(const nlohmann::json& j) {
    static_assert(std::is_arithmetic_v<V> && !std::is_same_v<V, bool>);
    if (!j.is_number()) return std::nullopt;
    using L = std::numeric_limits<V>;
    if constexpr (std::is_integral_v<V>) {
        if (j.is_number_unsigned()) {
            auto n = j.get<unsigned long long>();
            if (n > static_cast<unsigned long long>(L::max())) return std::nullopt;
            return static_cast<V>(n);
        }
        if (j.is_number_integer()) {
            auto n = j.get<long long>();
            if constexpr (std::is_unsigned_v<V>) {
                if (n < 0 || static_cast<unsigned long long>(n) > static_cast<unsigned long long>(L::max()))
                    return std::nullopt;
            } else if (n < static_cast<long long>(L::min()) || n > static_cast<long long>(L::max())) {
                return std::nullopt;
            }
            return static_cast<V>(n);
        }
        // 3.0 is a whole number; checked against the range before converting, which would be
        // undefined for a value that does not fit.
        const double d = j.get<double>();
        if (!std::isfinite(d) || d != std::floor(d)) return std::nullopt;
        if (d < static_cast<double>(L::min()) || d >= std::ldexp(1.0, L::digits)) return std::nullopt;
        return static_cast<V>(d);
    } else {
        const double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(L::max())) return std::nullopt;
        return static_cast<V>(d);
    }
}

} // namespace sc
