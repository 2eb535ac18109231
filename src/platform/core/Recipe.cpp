/*
 * Reads typed parameters out of a JSON recipe. In the parameter readers an absent key, or a recipe
 * that is not an object, gives the caller's default, while a present value of the wrong form
 * throws a RecipeError quoting the key and the value found.
 */
#include "platform/core/Recipe.h"

#include <algorithm>
#include <cmath>

#include "platform/core/JsonReader.h"
#include "platform/core/Resources.h"

namespace sc::recipe {

using nlohmann::json;

std::string shown(const json& j) { return quoteJson(j); }

Color colorParam(const json& r, const char* key, Color def) {
    // The contains test has to come first: the library's [] on a const object requires that the
    // key exists.
    if (!r.is_object() || !r.contains(key)) return def;
    try {
        return colorFromJson(r[key]);
    } catch (const std::invalid_argument&) {
        throw RecipeError(std::string("\"") + key + "\": expected a colour [r, g, b(, a)] or \"#rrggbb\", found " +
                          shown(r[key]));
    }
}

float numParam(const json& r, const char* key, float def, float lo, float hi) {
    if (!r.is_object() || !r.contains(key)) return def;
    const json& v = r[key];
    // Only a value from the recipe is held to the range; def is returned unchecked. An explicit
    // null is not a number and is refused, not treated as absent.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi)
        throw RecipeError(std::string("\"") + key + "\": expected a number " + std::to_string(lo).substr(0, 6) +
                          " to " + std::to_string(hi).substr(0, 8) + ", found " + shown(v));
    return v.get<float>();
}

bool boolParam(const json& r, const char* key, bool def) {
    if (!r.is_object() || !r.contains(key)) return def;
    if (!r[key].is_boolean()) throw RecipeError(std::string("\"") + key + "\": expected true or false, found " + shown(r[key]));
    return r[key].get<bool>();
}

std::string strParam(const json& r, const char* key, const std::string& def) {
    if (!r.is_object() || !r.contains(key)) return def;
    if (!r[key].is_string()) throw RecipeError(std::string("\"") + key + "\": expected a string, found " + shown(r[key]));
    return r[key].get<std::string>();
}

std::string kindOf(const json& r, const std::string& name, const std::vector<std::string>& kinds) {
    // An explicit kind wins and is not compared with kinds, so the caller must handle an unknown
    // one. Without it, the name serves as the kind if it is listed, and \"\" means none was found.
    if (r.is_object() && r.contains("kind")) return strParam(r, "kind", "");
    if (std::find(kinds.begin(), kinds.end(), name) != kinds.end()) return name;
    return "";
}

std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (auto& s : v) out += (out.empty() ? "" : ", ") + s;
    return out;
}

std::uint32_t hashName(const std::string& s) {
    std::uint32_t h = 2166136261u;
    // This is 32-bit FNV-1a, wrapping on overflow. The unsigned char keeps bytes above 127 from
    // being sign-extended, so the hash does not depend on the platform's char.
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

} // namespace sc::recipe
