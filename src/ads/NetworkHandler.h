#pragma once
#include <string>

#include "platform/core/Ref.h"

namespace sc {

class Engine;
class ZELNetworkHandlerDelegate;

// Downloads the advertising configuration and tells its delegate how it went. Setting the
// package starts the request; the address is always GameStartScript.xmlURL. The wait runs as a
// timed sequence of the delegate, so it ends with the delegate's scene.
class NetworkHandler {
public:
    explicit NetworkHandler(ZELNetworkHandlerDelegate* delegate);

    std::string url, filePath, package;
    Ref<ZELNetworkHandlerDelegate> networkDelegate;

    void setPackage(Engine& engine, const std::string& value);

    // A body that holds this is a hosting placeholder page, not the configuration.
    static constexpr const char* kPlaceholderMark = "site-info";
    // Generous for one small document, and well inside the start-up scene's 31 s watchdog.
    static constexpr double kConnectTimeout = 10, kTimeout = 20;

private:
    void send(Engine& engine);
};

} // namespace sc
