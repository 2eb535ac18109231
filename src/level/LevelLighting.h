#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace sc {

class Camera;
class Light;

// The time of day of one level: while the level's object is active the sun and the sky take
// these values and the street lamps under it are lit; when the level goes, what was there
// before comes back, so the levels sharing a scene keep their own light.
class LevelLighting : public Behaviour {
public:
    Ref<Light> sun;
    Ref<Camera> sky;
    float sunIntensity = 0.35f;
    Color sunColor{1.0f, 0.62f, 0.38f, 1};
    Color skyColor{0.16f, 0.14f, 0.30f, 1};
    bool lampsOn = true;
    std::string lampName = "LampLight"; // the objects under the level whose light is a street lamp's

    void onEnable() override;
    void onDisable() override;
    unsigned needs() const override { return 0; }

private:
    void setLamps(bool on);

    bool applied_ = false;
    float savedIntensity_ = 1;
    Color savedSun_{1, 1, 1, 1}, savedSky_{0, 0, 0, 1};
};

} // namespace sc
