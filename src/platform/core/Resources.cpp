/*
 * Fills the maps of materials, sound clips and textures from three optional JSON files and hands
 * their entries out by name. The load method reads each file through readOptional, turns its
 * entries into structs and stores them with the add methods. The colour and material converters
 * throw std::invalid_argument with a phrase saying what was expected; load puts the file and entry
 * name in front of it and throws ResourceError instead. Clips and textures keep their whole JSON
 * entry as the recipe, so no samples or pixels are made here.
 */
#include "platform/core/Resources.h"

#include "platform/core/JsonReader.h"

namespace sc {

// Array components are taken as written, so they may exceed 1, while hex bytes are divided by 255:
// "#ff8000" gives 1, about 0.502 and 0. Alpha is 1 in both forms unless a fourth component is
// given.
Color colorFromJson(const nlohmann::json& j) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            auto v = jsonAs<float>(j[i]);
            if (!v) throw std::invalid_argument("a colour [r, g, b] or [r, g, b, a] of numbers");
            c[i] = *v;
        }
        return {c[0], c[1], c[2], c[3]};
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The digits must be checked before std::stoi sees them, because it throws on text without
        // digits and stops quietly at the first bad character. The two allowed lengths make every
        // two-digit slice complete.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            auto byte = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
            return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        }
    }
    throw std::invalid_argument("a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"");
}

// Absent keys keep the defaults of Material, and an unknown key throws, so a misspelt one does not
// go unnoticed. A "name" key is accepted but ignored, since the argument decides the name.
Material materialFromJson(const nlohmann::json& j, std::string name) {
    if (!j.is_object()) throw std::invalid_argument("a material object");
    Material m;
    m.name = std::move(name);
    for (auto& [key, v] : j.items()) {
        if (key == "color") m.color = colorFromJson(v);
        else if (key == "emissionColor" || key == "_EmissionColor") m.emissionColor = colorFromJson(v);
        else if (key == "mainTexture") {
            if (!v.is_string()) throw std::invalid_argument("\"mainTexture\": a texture name");
            m.mainTexture = v.get<std::string>();
        } else if (key == "keywords") {
            if (!v.is_array()) throw std::invalid_argument("\"keywords\": an array of strings");
            for (auto& k : v) {
                if (!k.is_string()) throw std::invalid_argument("\"keywords\": an array of strings");
                m.keywords.insert(k.get<std::string>());
            }
        } else if (key != "name") {
            throw std::invalid_argument("a known material key (color, emissionColor, mainTexture, keywords), not \"" + key + "\"");
        }
    }
    return m;
}

namespace {

// A missing file gives an empty object, so the caller's loop runs zero times. A file that exists
// must parse and hold an object at the top.
nlohmann::json readOptional(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return nlohmann::json::object();
    nlohmann::json j;
    try {
        j = parseJson(readTextFile(file));
    } catch (const JsonSyntaxError& e) {
        throw ResourceError(file.string() + ": " + e.what());
    }
    if (!j.is_object()) throw ResourceError(file.string() + ": expected an object of named entries");
    return j;
}

// A number field of an entry: absent gives `def`; otherwise it must lie in lo..hi.
template <class V>
V numberField(const std::filesystem::path& file, const char* kind, const std::string& name, const nlohmann::json& entry,
              const char* key, V def, V lo, V hi) {
    auto it = entry.find(key);
    if (it == entry.end()) return def;
    auto v = jsonAs<V>(*it);
    // Both limits are allowed: a width of 1 or 4096 passes, 0 or 4097 throws. The test of v comes
    // first because *v may only be read when the conversion worked.
    if (!v || *v < lo || *v > hi)
        throw ResourceError(file.string() + ": " + kind + " \"" + name + "\": \"" + key + "\": expected " +
                            (std::is_integral_v<V> ? "a whole number " : "a number ") + std::to_string(lo) + " to " +
                            std::to_string(hi) + ", found " + quoteJson(*it));
    return *v;
}

} // namespace

// Entries are stored as they are read, so when one throws, those before it are already in the
// maps.
void Resources::load(const std::filesystem::path& root) {
    const auto materials = root / "materials.json";
    const nlohmann::json mats = readOptional(materials); // items() must not outlive the value
    for (auto& [name, v] : mats.items()) {
        try {
            addMaterial(materialFromJson(v, name));
        } catch (const std::invalid_argument& e) {
            throw ResourceError(materials.string() + ": material \"" + name + "\": expected " + e.what());
        }
    }
    const auto sounds = root / "sounds.json";
    const nlohmann::json snds = readOptional(sounds); // items() must not outlive the value
    for (auto& [name, v] : snds.items()) {
        if (!v.is_object()) throw ResourceError(sounds.string() + ": clip \"" + name + "\": expected an object");
        addClip({name, numberField(sounds, "clip", name, v, "length", 1.0f, 0.0f, 600.0f), v});
    }
    const auto textures = root / "textures.json";
    const nlohmann::json texs = readOptional(textures); // items() must not outlive the value
    for (auto& [name, v] : texs.items()) {
        if (!v.is_object()) throw ResourceError(textures.string() + ": texture \"" + name + "\": expected an object");
        addTexture({name, numberField(textures, "texture", name, v, "width", 64, 1, 4096),
                    numberField(textures, "texture", name, v, "height", 64, 1, 4096), v});
    }
}

// An unknown name gives null, so callers must check. The Material is shared and writable: a change
// made through this pointer shows for every holder.
MaterialRef Resources::material(const std::string& name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}
ClipRef Resources::clip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}
TextureRef Resources::texture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}
// The name is copied first because moving m empties its name too. An entry of the same name is
// replaced, while holders of the old pointer keep the old material.
void Resources::addMaterial(Material m) {
    auto name = m.name;
    materials_[name] = std::make_shared<Material>(std::move(m));
}
void Resources::addClip(SoundClip c) {
    auto name = c.name;
    clips_[name] = std::make_shared<const SoundClip>(std::move(c));
}
void Resources::addTexture(Texture t) {
    auto name = t.name;
    textures_[name] = std::make_shared<const Texture>(std::move(t));
}

} // namespace sc
