#include "platform/core/Resources.h"

#include <fstream>

namespace sc {

Color colorFromJson(const nlohmann::json& j) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) throw std::invalid_argument("a colour [r, g, b] or [r, g, b, a] of numbers");
            c[i] = j[i].get<float>();
        }
        return {c[0], c[1], c[2], c[3]};
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            auto byte = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
            return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        }
    }
    throw std::invalid_argument("a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"");
}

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

nlohmann::json readOptional(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) return nlohmann::json::object();
    std::ifstream in(file);
    if (!in) throw ResourceError(file.string() + ": cannot be read");
    try {
        auto j = nlohmann::json::parse(in);
        if (!j.is_object()) throw ResourceError(file.string() + ": expected an object of named entries");
        return j;
    } catch (const nlohmann::json::parse_error& e) {
        throw ResourceError(file.string() + ": not valid JSON: " + e.what());
    }
}

} // namespace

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
        if (!v.is_object() || (v.contains("length") && !v["length"].is_number()))
            throw ResourceError(sounds.string() + ": clip \"" + name + "\": expected an object with a numeric \"length\"");
        addClip({name, v.value("length", 1.0f), v});
    }
    const auto textures = root / "textures.json";
    const nlohmann::json texs = readOptional(textures); // items() must not outlive the value
    for (auto& [name, v] : texs.items()) {
        if (!v.is_object()) throw ResourceError(textures.string() + ": texture \"" + name + "\": expected an object");
        addTexture({name, v.value("width", 64), v.value("height", 64), v});
    }
}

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
