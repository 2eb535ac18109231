#include "platform/app/HeadlessFrameDriver.h"

#include "platform/core/Engine.h"
#include "platform/sdk/WebRequests.h"

namespace sc {

bool HeadlessFrameDriver::frame(Engine& engine) {
    const auto start = FramePacer::Clock::now();
    const bool waiting = WebRequests::busy(engine);
    engine.frame(kFrameSeconds);
    // A request started in this frame counts as well as one that ended in it.
    if (waiting || WebRequests::busy(engine))
        FramePacer::sleepUntil(pacer_.deadline(start, static_cast<int>(1.0 / kFrameSeconds + 0.5)));
    return true;
}

} // namespace sc
