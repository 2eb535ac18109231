#pragma once
#include <memory>
#include <string>

#include "ads/NetworkHandler.h"
#include "ads/ZELNetworkHandlerDelegate.h"

namespace sc {

// The start-up scene's first step: stores the build's identifier and addresses for the store
// links, reads where the advertising configuration lives from the packaged address file, and
// has the maker's SDK download it (or note that the device is offline). The download's outcome
// comes back here and goes to OrvantaAds.init; the scene's loading panels move on from there.
class GameStartScript : public ZELNetworkHandlerDelegate {
public:
    static inline std::string BundleIdentifier, PrivacyPolicy, MoreApps, dataObj, xmlObj, xmlURL;
    static inline std::shared_ptr<NetworkHandler> networkobj;
    std::string url, filePath;
    Ref<ZELNetworkHandlerDelegate> networkDelegate;

    void onStart() override;
    unsigned needs() const override { return 0; }

    void NetworkCallFailure(const std::string& error) override;
    void NetworkCallSuccess(const std::string& body) override;

    // Back to the start of a run (tests).
    static void reset();

private:
    // The address of the configuration from every address file in the streaming-assets folder.
    void readAddressFiles(const std::string& folder, const std::string& applicationId);
};

} // namespace sc
