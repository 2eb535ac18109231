#pragma once
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/sdk/DeviceBackend.h"

namespace sc {

// The device services of a desktop: links go to the desktop's opener (xdg-open), started
// directly with the address as its one argument, never through a shell; a store address
// market://details?id=ID opens the store's web page for ID instead (`storePagePrefix` followed
// by ID, percent-encoded). A shared text is copied to the clipboard.
class DesktopDeviceBackend : public DeviceBackend {
public:
    explicit DesktopDeviceBackend(std::string storePagePrefix, std::string opener = "xdg-open");
    ~DesktopDeviceBackend() override;

    std::string openUrl(const std::string& address) override;
    std::string shareText(const std::string& text) override;
    void poll() override;

    // The address handed to the opener for `address`, or "" with `why` set.
    std::string desktopAddress(const std::string& address, std::string& why) const;

private:
    std::string storePagePrefix_;
    std::string opener_;
    std::vector<pid_t> children_;
};

} // namespace sc
