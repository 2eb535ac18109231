/*
 * Handles the game's requests to the device, writing each link or share to the engine's log before
 * any backend acts on it. One instance lives in the engine as a system: it is made on first use,
 * and installing a backend swaps the backend inside that same instance, so references to it stay
 * good. A note that comes back from a share becomes a small UI object, which the per-frame step
 * removes once its time is up.
 */
#include "platform/sdk/DeviceServices.h"

#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace sc {

namespace {

constexpr double kNoteSeconds = 3;

// Why an address may not be opened, or "".
std::string refusal(const std::string& address) {
    if (!address.starts_with("market://") && !address.starts_with("https://") && !address.starts_with("http://"))
        return "only market, https and http links are opened";
    // Read as unsigned, so that UTF-8 bytes of 0x80 and up pass; as signed chars they would be
    // negative and count as below a space.
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7f) return "an address may not hold spaces or control characters";
    return {};
}

} // namespace

std::string oneLine(std::string_view text) {
    // Doubling the backslash keeps a typed backslash followed by n distinct from a real line break
    // in the log.
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

DeviceServices::DeviceServices(Engine& engine, std::unique_ptr<DeviceBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {}

DeviceServices::~DeviceServices() = default;

DeviceServices& DeviceServices::of(Engine& engine) {
    if (auto* d = engine.system<DeviceServices>()) return *d;
    return engine.addSystem(std::make_unique<DeviceServices>(engine));
}

DeviceServices& DeviceServices::install(Engine& engine, std::unique_ptr<DeviceBackend> backend) {
    DeviceServices& d = of(engine);
    d.backend_ = std::move(backend);
    return d;
}

std::string_view DeviceServices::platformName() {
#if defined(__ANDROID__)
    return "android";
#elif defined(__linux__)
    return "linux";
#elif defined(_WIN32)
    return "windows";
#elif defined(__APPLE__)
    return "macos";
#else
    return "other";
#endif
}

bool DeviceServices::openUrl(const std::string& address) {
    if (std::string why = refusal(address); !why.empty()) {
        engine_.log().write("open-url refused " + oneLine(address) + ": " + why);
        return false;
    }
    // Past the check the address holds no line break, so it is logged as it is. If the backend
    // then refuses, a second line follows this one.
    engine_.log().write("open-url " + address);
    // Without a backend a well-formed address counts as opened.
    if (!backend_) return true;
    if (std::string why = backend_->openUrl(address); !why.empty()) {
        engine_.log().write("open-url refused " + address + ": " + why);
        return false;
    }
    return true;
}

void DeviceServices::shareText(const std::string& text) {
    engine_.log().write("share " + oneLine(text));
    if (!backend_) return;
    if (std::string note = backend_->shareText(text); !note.empty()) showNote(note);
}

void DeviceServices::showNote(const std::string& text) {
    // At most one note is up: a new one replaces the old and starts its own full time.
    if (GameObject* old = note_.get()) engine_.destroy(old);
    GameObject& note = engine_.createObject("DeviceNote");
    auto& back = note.add<UiImage>();
    back.color = {0.08f, 0.1f, 0.14f, 0.88f};
    back.sprite = engine_.resources().texture("panel");
    back.setAnchorMin({0.5f, 0});
    back.setAnchorMax({0.5f, 0});
    back.setPivot({0.5f, 0});
    back.setAnchoredPosition({0, 24});
    back.setSize({460, 44});
    back.raycastTarget = false;
    GameObject& label = engine_.createObject("Text", &note);
    auto& t = label.add<UiText>();
    t.text = text;
    t.fontSize = 18;
    t.color = {1, 1, 1, 1};
    t.alignment = UiText::Alignment::MiddleCenter;
    // Anchored to opposite corners with no extra size, the label fills the panel.
    t.setAnchorMin({0, 0});
    t.setAnchorMax({1, 1});
    t.setSize({0, 0});
    t.raycastTarget = false;
    note_.reset(&note);
    noteUntil_ = engine_.time().unscaledTime + kNoteSeconds;
}

void DeviceServices::beginFrame(Engine& engine) {
    // The backend is polled in every frame, whether or not a note is up.
    if (backend_) backend_->poll();
    if (GameObject* n = note_.get(); n && engine.time().unscaledTime >= noteUntil_) {
        engine.destroy(n);
        note_.reset(nullptr);
    }
}

} // namespace sc
