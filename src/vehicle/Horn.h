#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class GameObject;

// Sounds the horn when the player taps the horn object (an object of that name under the
// pointer when the primary button goes down).
class Horn : public Behaviour {
public:
    Ref<GameObject> horn;
    ClipRef Pahn;

    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }
};

} // namespace sc
