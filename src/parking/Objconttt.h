#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// Holds two of the player's control buttons for the parking spots to swap.
class Objconttt : public Behaviour {
public:
    Ref<GameObject> elvatebtn2, elvatebtn3;
    std::vector<Ref<GameObject>> ObjL1;

    unsigned needs() const override { return 0; }
};

} // namespace sc
