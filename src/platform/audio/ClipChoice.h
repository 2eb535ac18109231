#pragma once
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Resources.h"

namespace sc {

// A uniformly random index into a list of `count` entries from the engine's generator, -1 for
// an empty list.
inline int randomIndex(Engine& engine, size_t count) {
    return count == 0 ? -1 : engine.randomRange(0, static_cast<int>(count));
}

// One clip of the list, chosen uniformly at random; empty for an empty list.
inline ClipRef randomClip(Engine& engine, const std::vector<ClipRef>& clips) {
    const int i = randomIndex(engine, clips.size());
    return i < 0 ? ClipRef{} : clips[static_cast<size_t>(i)];
}

} // namespace sc
