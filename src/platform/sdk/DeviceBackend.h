#pragma once
#include <string>

namespace sc {

// The device's own services outside the game: the link opener and the share sheet. A desktop,
// a phone and a headless run each have their own; DeviceServices checks what reaches them.
class DeviceBackend {
public:
    virtual ~DeviceBackend() = default;
    // `address` is a market://, https:// or http:// address without spaces or control
    // characters. Returns "" when it was handed on, else why not.
    virtual std::string openUrl(const std::string& address) = 0;
    // Offers `text` to other apps. Returns a short note for the player ("" for none).
    virtual std::string shareText(const std::string& text) = 0;
    // Once a frame, for work that finishes later (child processes to reap).
    virtual void poll() {}
};

} // namespace sc
