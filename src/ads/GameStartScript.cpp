#include "ads/GameStartScript.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ads/OrvantaAds.h"
#include "ads/StringCipher.h"
#include "ads/UtilsZelSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/sdk/DeviceServices.h"
#include "shell/AdIDs.h"
#include "shell/StoredSettings.h"

namespace sc {

namespace {

namespace fs = std::filesystem;

// An address file is a few hundred bytes; anything much bigger is not one.
constexpr std::uintmax_t kMaxAddressFile = 64 * 1024;

} // namespace

void GameStartScript::onStart() {
    const DeviceServices::Build& build = DeviceServices::of(engine()).build;
    BundleIdentifier = build.applicationId;
    filePath = build.streamingAssets + "/" + build.applicationId + ".xml";
    PrivacyPolicy = build.privacyPolicyPage;
    MoreApps = build.developerPage;
    SettingsStore& s = engine().settings();
    s.setString(StoredSettings::BundleIdentifier, BundleIdentifier);
    s.setString(StoredSettings::PrivacyPolicy, PrivacyPolicy);
    s.setString(StoredSettings::MoreApps, MoreApps);
    startRoutine(moveOn());
    // A second visit in the same run configures nothing again.
    if (OrvantaAds::orvantaAdsSdk_initialized) return;

    if (AdIDs::Cipher_Passwords.empty()) AdIDs::Cipher_Passwords = build.addressFilePassword;
    readAddressFiles(build.streamingAssets, build.applicationId);

    OrvantaAds::Current_ScreenOrientation = OrvantaAds::ScreenOrientation_Landscape;
    OrvantaAds::HaltEverything = !UtilsZelSdk::isInternetConnected(engine());
    UtilsZelSdk::isDebugOn = false;
    if (OrvantaAds::HaltEverything) {
        UtilsZelSdk::Log(engine(), "ZEL SDK::Internet not Available. Dont Expect any ads.");
        return;
    }
    OrvantaAds::packageName = build.applicationId;
    AdIDs::AppName = build.displayName;
    AdIDs::AppBundleID = "1";
}

void GameStartScript::readAddressFiles(const std::string& folder, const std::string& applicationId) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        engine().log().error("address file: cannot list " + folder + ": " + ec.message());
        return;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.find(applicationId) == std::string::npos || name.find("meta") != std::string::npos) continue;
        if (!it->is_regular_file(ec) || it->file_size(ec) > kMaxAddressFile) {
            engine().log().error("address file " + it->path().string() + ": not a file of at most 64 KiB; skipped");
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string why;
        const auto plain = StringCipher::Decrypt(text.str(), AdIDs::Cipher_Passwords, &why);
        if (!plain) {
            engine().log().error("address file " + it->path().string() + ": cannot decipher it: " + why);
            continue;
        }
        xmlURL = OrvantaAds::temp_parsingxml(engine(), *plain);
    }
    url = xmlURL;
}

Routine GameStartScript::moveOn() {
    // A frame later, so that a load asked for in the first frame (a play script's) goes first.
    co_await waitFrame();
    engine().loadScene(engine().sceneIndex() + 1);
}

} // namespace sc
