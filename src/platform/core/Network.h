#pragma once
#include <functional>
#include <optional>
#include <utility>

namespace sc {

// Whether the device reports that the network can be reached. How that is found out is the
// build's choice (a fixed setting, or a look at the network interfaces); a play script can pin
// the answer to repeat an offline run on any machine.
class Network {
public:
    using Probe = std::function<bool()>;

    bool reachable() const { return pinned_ ? *pinned_ : probe_ ? probe_() : true; }
    void setProbe(Probe probe) { probe_ = std::move(probe); }
    // Overrides the probe until pinned again; nullopt goes back to it.
    void pin(std::optional<bool> reachable) { pinned_ = reachable; }
    std::optional<bool> pinned() const { return pinned_; }

private:
    Probe probe_;
    std::optional<bool> pinned_;
};

} // namespace sc
