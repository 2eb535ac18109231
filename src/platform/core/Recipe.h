#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

// Reading the recipes that procedural textures and sounds are made from (the JSON object of a
// Texture or a SoundClip). A reader gives `def` when the key is absent and throws RecipeError,
// naming the key and what was found, when its value cannot be used.
namespace sc::recipe {

struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A value as written, cut short after 40 characters.
std::string shown(const nlohmann::json& j);

Color colorParam(const nlohmann::json& r, const char* key, Color def);
float numParam(const nlohmann::json& r, const char* key, float def, float lo, float hi);
bool boolParam(const nlohmann::json& r, const char* key, bool def);
std::string strParam(const nlohmann::json& r, const char* key, const std::string& def);

// The recipe's kind: "kind", or the name itself when that is a known kind.
std::string kindOf(const nlohmann::json& r, const std::string& name, const std::vector<std::string>& kinds);

// "a, b, c"
std::string joined(const std::vector<std::string>& v);

// A seed from a name, the same in every run.
std::uint32_t hashName(const std::string& s);

} // namespace sc::recipe
