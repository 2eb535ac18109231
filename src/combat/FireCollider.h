#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// Holds the car a fire belongs to, for the scene's own reference; it does nothing itself.
class FireCollider : public Behaviour {
public:
    Ref<GameObject> car;

    unsigned needs() const override { return 0; }
};

} // namespace sc
