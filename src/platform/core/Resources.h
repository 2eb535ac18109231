#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace sc {

class Log;
class GameObject;

// A surface look shared by renderers. Renderers that change theirs at run time take a copy first.
struct Material {
    std::string name;
    Color color{1, 1, 1, 1};
    std::string mainTexture;          // a texture name, "" for none
    std::set<std::string> keywords;   // e.g. "_EMISSION"
    Color emissionColor{0, 0, 0, 1};
    bool isKeywordEnabled(const std::string& k) const { return keywords.count(k) != 0; }
};

// A named sound; its samples are made by the audio device from `recipe`.
struct SoundClip {
    std::string name;
    float length = 1.0f;
    nlohmann::json recipe;
};

// A named picture (texture or UI sprite); its pixels are made by the renderer from `recipe`,
// or come ready made (a picture decoded at run time): `pixels`, 8-bit RGBA rows from the top.
struct Texture {
    std::string name;
    int width = 64, height = 64;
    nlohmann::json recipe;
    std::shared_ptr<const std::vector<std::uint8_t>> pixels = nullptr;
};

using MaterialRef = std::shared_ptr<Material>;
using ClipRef = std::shared_ptr<const SoundClip>;
using TextureRef = std::shared_ptr<const Texture>;

// A template object tree, loaded once and copied by instantiation.
struct TemplateRef {
    std::string name;
    GameObject* root = nullptr;
    explicit operator bool() const { return root != nullptr; }
    bool operator==(const TemplateRef& o) const { return root == o.root; }
};

struct ResourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The named materials, sound clips and textures of the game, read from
// materials.json, sounds.json and textures.json in the asset root (each optional).
class Resources {
public:
    void load(const std::filesystem::path& assetRoot); // throws ResourceError naming file and entry

    MaterialRef material(const std::string& name) const;
    ClipRef clip(const std::string& name) const;
    TextureRef texture(const std::string& name) const;
    const std::map<std::string, ClipRef>& clips() const { return clips_; }
    const std::map<std::string, TextureRef>& textures() const { return textures_; }

    void addMaterial(Material m);
    void addClip(SoundClip c);
    void addTexture(Texture t);

private:
    std::map<std::string, MaterialRef> materials_;
    std::map<std::string, ClipRef> clips_;
    std::map<std::string, TextureRef> textures_;
};

// Reads a colour from [r,g,b], [r,g,b,a] or "#rrggbb[aa]"; throws std::invalid_argument.
Color colorFromJson(const nlohmann::json& j);
Material materialFromJson(const nlohmann::json& j, std::string name);

} // namespace sc
