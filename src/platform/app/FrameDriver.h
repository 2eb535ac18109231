#pragma once
#include "platform/app/PlayScript.h"

namespace sc {

class Engine;

// What runs the engine's frames for the executable: headless, fixed steps of 1/60 s as fast as
// the machine allows; with a window, polling the devices, pacing to the target frame rate and
// presenting what was drawn.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // Runs one frame; false when the player closed the window.
    virtual bool frame(Engine& engine) = 0;
    // How a play script's `screenshot` captures a frame; empty when nothing is drawn.
    virtual PlayScript::ScreenshotWriter screenshotWriter() { return {}; }
};

} // namespace sc
