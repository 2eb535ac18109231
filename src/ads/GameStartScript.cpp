/*
 * Publishes the build's identifier and links, finds the configuration's address and starts its
 * download. onStart fills the settings, then readAddressFiles deciphers the packaged files into
 * the static xmlURL, and OrvantaAds::setConfig receives the network handler. That handler was
 * built with this object as its delegate, so the result arrives in one of the two NetworkCall
 * methods, and both end in OrvantaAds::init. The password must be in place before the files are
 * read.
 */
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
    networkobj = std::make_shared<NetworkHandler>(this);
    networkDelegate = this;
    SettingsStore& s = engine().settings();
    // Written before the early returns below, so the settings are filled on a repeat visit and
    // when no address is found.
    s.setString(StoredSettings::BundleIdentifier, BundleIdentifier);
    s.setString(StoredSettings::PrivacyPolicy, PrivacyPolicy);
    s.setString(StoredSettings::MoreApps, MoreApps);
    // A second visit in the same run configures nothing again.
    if (OrvantaAds::orvantaAdsSdk_initialized) return;

    // A password that is already set wins over the build's own.
    if (AdIDs::Cipher_Passwords.empty()) AdIDs::Cipher_Passwords = build.addressFilePassword;
    readAddressFiles(build.streamingAssets, build.applicationId);
    if (xmlURL.empty()) {
        engine().log().error("address file: no \"xmlURL\" in " + filePath +
                             "; no advertising configuration is downloaded and the scene moves on by its time limit");
        return;
    }
    // The screen never dims: SDL keeps the screen saver off while the game's window is open.
    OrvantaAds::setConfig(engine(), false, build.applicationId, build.displayName, "1", *networkobj,
                          OrvantaAds::ScreenOrientation_Landscape);
}

// The error text is dropped: init receives nullopt in place of a configuration body.
void GameStartScript::NetworkCallFailure(const std::string&) { OrvantaAds::init(engine(), std::nullopt); }

void GameStartScript::NetworkCallSuccess(const std::string& body) { OrvantaAds::init(engine(), body); }

void GameStartScript::reset() {
    BundleIdentifier = PrivacyPolicy = MoreApps = dataObj = xmlObj = xmlURL = "";
    networkobj.reset();
}

void GameStartScript::readAddressFiles(const std::string& folder, const std::string& applicationId) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        engine().log().error("address file: cannot list " + folder + ": " + ec.message());
        return;
    }
    // An increment that fails makes the iterator equal to the end, so a listing error ends the
    // loop instead of throwing.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // With the identifier "com.a.b", "com.a.b.xml" is read, while "com.a.b.xml.meta" and
        // "other.xml" are passed over.
        if (name.find(applicationId) == std::string::npos || name.find("meta") != std::string::npos) continue;
        // If the size cannot be read, file_size returns the largest uintmax_t, so that file is
        // skipped as too big.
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

} // namespace sc
