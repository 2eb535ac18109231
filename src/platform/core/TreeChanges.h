#pragma once
#include <cstdint>

namespace sc {

// The engine's counts of destructions, additions and reparentings at one moment
// (Engine::treeChanges()). A reader that caches what the scene holds or how it is arranged keeps
// the one it saw and looks again only when the engine's differs; a default one was never seen.
struct TreeChanges {
    std::uint64_t destructions = ~std::uint64_t(0), additions = ~std::uint64_t(0), reparentings = ~std::uint64_t(0);
    bool operator==(const TreeChanges&) const = default;
};

} // namespace sc
