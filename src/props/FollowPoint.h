#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// Keeps its object at a place fixed on another part, as if it were that part's child, while it
// stays where it is in the scene's tree (so the names it is found by do not change): a flame or
// a roof load that must ride on a car's body, which rises and sits down below the car itself.
// Only the place follows; the object keeps its own turn relative to its parent.
class FollowPoint : public Behaviour {
public:
    Ref<GameObject> point;
    Vec3 offset{0}; // in the part's own axes

    void onEnable() override { place(); }
    void onLateUpdate() override { place(); }
    unsigned needs() const override { return NeedsLateUpdate; }

private:
    void place();
};

} // namespace sc
