#include "ads/MiniAdIconSlot.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "ads/ScreenFader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdk/DeviceServices.h"
#include "platform/sdk/PngTexture.h"
#include "platform/sdk/WebRequests.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"

namespace sc {

namespace {

namespace fs = std::filesystem;

constexpr const char* kStorePrefix = "market://details?id=";
constexpr float kPixelsPerUnit = 128;

bool plainFileChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
}

// A cached file, or nullopt when there is none (or it cannot be read).
std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

std::optional<IconEntry> iconEntry(const std::string& entry, std::string* why) {
    // The file name after the last "/", cut before its last "."; without both, the whole entry.
    std::string name = entry;
    const size_t slash = entry.rfind('/');
    const size_t dot = entry.rfind('.');
    if (slash != std::string::npos && dot != std::string::npos) {
        name = entry.substr(slash + 1);
        if (const size_t d = name.rfind('.'); d != std::string::npos) name.resize(d);
    }
    auto refuse = [&](const std::string& text) -> std::optional<IconEntry> {
        if (why) *why = text;
        return std::nullopt;
    };
    if (name.empty()) return refuse("it names no file");
    for (char c : name)
        if (!plainFileChar(c)) return refuse("its file name \"" + name + "\" may only use letters, digits, dots, dashes and underscores");
    if (name.find_first_not_of('.') == std::string::npos) return refuse("its file name \"" + name + "\" is only dots");
    return IconEntry{name, kStorePrefix + name, name + ".png", name + ".1.png", name + ".2.png"};
}

std::string writeWhole(const fs::path& file, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) return "cannot make the folder " + file.parent_path().string() + ": " + ec.message();
    const fs::path part = file.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            fs::remove(part, ec);
            return "cannot write " + part.string();
        }
    }
    fs::rename(part, file, ec);
    if (ec) {
        const std::string message = ec.message();
        fs::remove(part, ec);
        return "cannot put " + file.string() + " in place: " + message;
    }
    return {};
}

fs::path MiniAdIconSlot::cacheFolder(const std::string& dataFolder) {
    // Without a data folder (a test engine) there is no cache, rather than one in whatever
    // folder the process was started from.
    if (dataFolder.empty()) return {};
    return fs::path(dataFolder) / "icons";
}

fs::path MiniAdIconSlot::cacheFile(Picture p) const {
    const fs::path folder = cacheFolder(DeviceServices::of(engine()).build.dataFolder);
    switch (p) {
    case Picture::Icon: return folder / names_->iconFile;
    case Picture::Extra1: return folder / names_->extra1File;
    case Picture::Extra2: return folder / names_->extra2File;
    }
    return folder;
}

std::string MiniAdIconSlot::downloadAddress(Picture p) const {
    if (p == Picture::Icon) return shared().url;
    return DeviceServices::of(engine()).build.iconFolderAddress + (p == Picture::Extra1 ? names_->extra1File : names_->extra2File);
}

bool MiniAdIconSlot::takeSharedNames() {
    // Taken by another object of this slot class (or in an earlier scene): the names come from
    // the shared entry, worked out once.
    if (!namesTried_ && shared().checkurl) {
        namesTried_ = true;
        names_ = iconEntry(shared().tempaddpackage);
    }
    return names_.has_value();
}

void MiniAdIconSlot::onEnable() {
    // Enabled again after its first start: it may start a new show.
    if (started_) dontshow = false;
}

void MiniAdIconSlot::onStart() {
    started_ = true;
    currentpos = placeNow();
    dontshow = false;
    checkshowadd = true;
    GameObject& o = object();
    auto* image = o.get<UiImage>();
    auto* sprite = o.get<SpriteRenderer>();
    // Shown only once there is a picture, and not tapped before (an icon nobody sees).
    if (image) image->setEnabled(false);
    if (sprite) sprite->setEnabled(false);
    if (auto* button = o.get<UiButton>()) button->setEnabled(false);
    if (!image && !sprite && !o.get<MeshRenderer>()) {
        checkshowadd = false;
        if (shared().checkurl && takeSharedNames()) startRoutine(cachePass());
    }
    ++checkcount;
}

void MiniAdIconSlot::onUpdate() {
    Shared s = shared();
    if (!s.checkurl) {
        if (tempurl.empty()) {
            tempurl = entry();
            return;
        }
        s.tempaddpackage = tempurl;
        s.checkurl = true;
        std::string why;
        names_ = iconEntry(tempurl, &why);
        namesTried_ = true;
        if (!names_) {
            engine().log().write(std::string(slotName()) + ": entry \"" + tempurl + "\" skipped: " + why);
            return;
        }
        // On every platform: a desktop build needs the store address as much as a phone.
        s.url = tempurl;
        s.miniicon_url = names_->storeAddress;
        startRoutine(cachePass());
        return;
    }
    if (!takeSharedNames()) return;
    if (!s.checkall || !checkshowadd || dontshow) return;
    if (s.miconok && !s.icon1ok && !s.icon2ok) {
        dontshow = true;
        startRoutine(iconAlone());
    } else if (s.miconok && s.icon1ok && s.icon2ok) {
        dontshow = true;
        startRoutine(slideshow());
    }
}

Routine MiniAdIconSlot::download(Picture p, bool* saved) {
    *saved = false;
    const std::string address = downloadAddress(p);
    auto r = webGet(engine(), address);
    co_await waitRequest(r);
    const fs::path file = cacheFile(p);
    if (!r->ok()) {
        engine().log().write(std::string(slotName()) + ": cannot download " + address + ": " + r->message);
        co_return;
    }
    std::string why;
    std::optional<TextureRef> picture = pngTexture(file.filename().string(), r->body, &why);
    if (!picture) {
        engine().log().write(std::string(slotName()) + ": " + address + " is not a picture we show: " + why);
        co_return;
    }
    if (std::string problem = writeWhole(file, r->body); !problem.empty()) {
        engine().log().error(std::string(slotName()) + ": " + problem);
        co_return;
    }
    keep(file.filename().string(), *picture);
    engine().log().write(std::string(slotName()) + ": cached " + file.filename().string());
    *saved = true;
}

Routine MiniAdIconSlot::cachePass() {
    Shared s = shared();
    if (cacheFolder(DeviceServices::of(engine()).build.dataFolder).empty()) {
        engine().log().write(std::string(slotName()) + ": no data folder, so no icon cache");
        s.checkall = true;
        co_return;
    }
    std::error_code ec;
    bool saved = false;
    // Every one of the three files is looked at before the pass is done, so that a later run
    // with all of them cached finds all three.
    if (fs::is_regular_file(cacheFile(Picture::Icon), ec)) s.miconok = true;
    else {
        co_await download(Picture::Icon, &saved);
        if (saved) s.miconok = true;
    }
    if (fs::is_regular_file(cacheFile(Picture::Extra1), ec)) s.icon1ok = true;
    else {
        co_await download(Picture::Extra1, &saved);
        if (saved) s.icon1ok = true;
    }
    if (fs::is_regular_file(cacheFile(Picture::Extra2), ec)) s.icon2ok = true;
    else {
        co_await download(Picture::Extra2, &saved);
        if (saved) s.icon2ok = true;
    }
    s.checkall = true;
}

Routine MiniAdIconSlot::show(Picture p) {
    const fs::path file = cacheFile(p);
    const std::string key = file.filename().string();
    if (TextureRef kept = engine().resources().texture(keptName(key))) {
        apply(kept);
        co_return;
    }
    if (std::optional<std::string> bytes = readFile(file)) {
        std::string why;
        if (std::optional<TextureRef> picture = pngTexture(key, *bytes, &why)) {
            apply(keep(key, *picture));
            co_return;
        }
        // A damaged cache file is fetched again, as a missing one is.
        engine().log().write(std::string(slotName()) + ": cached " + key + " is not a picture we show: " + why);
        std::error_code ec;
        fs::remove(file, ec);
    }
    bool saved = false;
    co_await download(p, &saved);
    if (!saved) {
        object().setActive(false);
        co_return;
    }
    apply(engine().resources().texture(keptName(key)));
}

std::string MiniAdIconSlot::keptName(const std::string& file) { return "icon-cache/" + file; }

TextureRef MiniAdIconSlot::keep(const std::string& file, const TextureRef& picture) {
    // One texture a picture for the whole run, whichever slot object or scene shows it: a
    // picture may be large, and the renderer keeps what it has uploaded.
    Texture t = *picture;
    t.name = keptName(file);
    engine().resources().addTexture(std::move(t));
    return engine().resources().texture(keptName(file));
}

Routine MiniAdIconSlot::iconAlone() { co_await show(Picture::Icon); }

Routine MiniAdIconSlot::slideshow() {
    co_await show(Picture::Icon);
    for (;;) {
        co_await waitRealtime(4);
        fade(true, 0.8f);
        co_await waitRealtime(1.5);
        fade(false, 1.5f);
        co_await show(Picture::Extra1);
        co_await waitRealtime(2.5);
        fade(true, 0.8f);
        co_await waitRealtime(1.5);
        fade(false, 1.5f);
        co_await show(Picture::Extra2);
        co_await waitRealtime(2.5);
        co_await show(Picture::Icon);
    }
}

void MiniAdIconSlot::apply(const TextureRef& texture) {
    if (!texture) return;
    tempaddsprite = texture;
    GameObject& o = object();
    if (auto* mesh = o.get<MeshRenderer>()) {
        // A material names its texture: the picture is one of the resources.
        mesh->mesh = quadmesh;
        mesh->material().mainTexture = texture->name;
    }
    if (auto* image = o.get<UiImage>()) {
        image->setEnabled(true);
        image->sprite = texture;
    }
    if (auto* button = o.get<UiButton>()) button->setEnabled(true);
    if (auto* sprite = o.get<SpriteRenderer>()) {
        sprite->setEnabled(true);
        sprite->sprite = texture;
        sprite->pixelsPerUnit = kPixelsPerUnit;
    }
}

void MiniAdIconSlot::fade(bool out, float speed) {
    if (auto* fader = object().get<ScreenFader>()) {
        if (out) fader->FadeToBlack(speed);
        else fader->FadeToClear(speed);
    }
}

void MiniAdIconSlot::OnMiniaddicon() { DeviceServices::of(engine()).openUrl(shared().miniicon_url); }

Vec3 MiniAdIconSlot::placeNow() const {
    // A UI icon is placed by its rectangle, not by its object's position.
    if (auto* e = object().get<UiElement>()) return {e->anchoredPosition().x, e->anchoredPosition().y, 0};
    return object().position();
}

void MiniAdIconSlot::moveTo(const Vec3& p) {
    if (auto* e = object().get<UiElement>()) e->setAnchoredPosition({p.x, p.y});
    else object().setPosition(p);
}

void MiniAdIconSlot::setback() { moveTo({currentpos.x - 4, currentpos.y, 0}); }
void MiniAdIconSlot::setforth() { moveTo({currentpos.x + 4, currentpos.y, 0}); }
void MiniAdIconSlot::onmove() { startpos = {currentpos.x, currentpos.y, 0}; }
void MiniAdIconSlot::setoriginalpos() { moveTo(currentpos); }

} // namespace sc
