#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/sdk/DeviceBackend.h"

namespace sc {

// What the game asks of the device itself: open a link, share a text, quit, and which platform
// this is (so that steps that only a phone has can be skipped). Every request is logged:
//
//   open-url ADDRESS        share TEXT (line breaks written as \n)
//   open-url refused ADDRESS: WHY
//
// Only market://, https:// and http:// addresses are opened; the backend does the opening (none:
// a headless run, which only logs). A note the backend returns is shown at the bottom of the
// screen for a few seconds of real time.
class DeviceServices : public EngineSystem {
public:
    explicit DeviceServices(Engine& engine, std::unique_ptr<DeviceBackend> backend = nullptr);
    ~DeviceServices() override;

    // The engine's services; one that only logs until a backend is installed.
    static DeviceServices& of(Engine& engine);
    static DeviceServices& install(Engine& engine, std::unique_ptr<DeviceBackend> backend);

    // "android", "linux", "windows", "macos" or "other", fixed by the build.
    static std::string_view platformName();
    static bool isAndroid() { return platformName() == "android"; }

    // What the build settings say about this build: its identifier and name, and its own
    // addresses (the store's web page of an app is `storePagePrefix` followed by its
    // identifier; the maker's page; the privacy policy).
    struct Build {
        std::string applicationId, displayName;
        std::string storePagePrefix, developerPage, privacyPolicyPage;
        // The streaming-assets folder and the password of the address file in it.
        std::string streamingAssets, addressFilePassword;
        // The maker's folder of cross-promotion pictures, and this user's data folder (where the
        // game keeps its caches and files).
        std::string iconFolderAddress, dataFolder;
    };
    Build build;

    // False when the address was refused (logged with why).
    bool openUrl(const std::string& address);
    void shareText(const std::string& text);
    void quit(int status = 0) { engine_.quit(status); }

    // The note on screen, if any (tests, scripts).
    GameObject* note() const { return note_.get(); }

    void beginFrame(Engine& engine) override;

private:
    void showNote(const std::string& text);

    Engine& engine_;
    std::unique_ptr<DeviceBackend> backend_;
    Ref<GameObject> note_;
    double noteUntil_ = 0;
};

// The text as one log line: line breaks as \n, backslashes doubled.
std::string oneLine(std::string_view text);

} // namespace sc
