#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// Keeps its object turned toward `arrowTarget`.
class TargetPod : public Behaviour {
public:
    Ref<GameObject> arrowTarget;

    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }
};

} // namespace sc
