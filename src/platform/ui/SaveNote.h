#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// Tells the player, in one line at the bottom of the screen, when progress could not be saved
// (the stored settings keep it and try again), and once more when it could. The note is an
// object "Save Note" with a UiText, made again after a scene change while saving still fails.
class SaveNote : public EngineSystem {
public:
    static constexpr const char* kNotSaved = "Progress could not be saved";
    static constexpr const char* kSaved = "Progress saved";
    static constexpr float kSavedSeconds = 3;

    void beginFrame(Engine& engine) override;

private:
    void show(Engine& engine, const char* text);

    Ref<GameObject> note_;
    bool failing_ = false;
    float savedLeft_ = 0;
};

} // namespace sc
