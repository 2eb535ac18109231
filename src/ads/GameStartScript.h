#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace sc {

// The start-up scene's first step: stores the build's identifier and addresses for the store
// links, reads where the advertising configuration lives from the packaged address file, and
// notes whether the device is online. Then it moves on to the next scene (the main menu).
class GameStartScript : public Behaviour {
public:
    static inline std::string BundleIdentifier, PrivacyPolicy, MoreApps, xmlURL;
    std::string url, filePath;

    void onStart() override;

private:
    // The address of the configuration from every address file in the streaming-assets folder.
    void readAddressFiles(const std::string& folder, const std::string& applicationId);
    Routine moveOn();
};

} // namespace sc
