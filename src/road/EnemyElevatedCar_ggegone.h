#pragma once
#include "platform/core/Ref.h"
#include "platform/kit/VectorMover.h"

namespace sc {

class GameObject;

// Raises the enemy car's body while a rise is under way.
class EnemyElevatedCar_ggegone : public VectorMover {
public:
    Ref<GameObject> Car; // kept for the scene; nothing reads it
};

} // namespace sc
