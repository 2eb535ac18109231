#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Resources.h"

namespace sc {

// Shows the picture "levels/N" of the screen it is on, N being the scene's build index less
// one, on its own object's sprite renderer (or UI image).
class LevelDisplay : public Behaviour {
public:
    TextureRef spr;

    // Removes its object a second later.
    void Dell();

    void onStart() override;
};

} // namespace sc
