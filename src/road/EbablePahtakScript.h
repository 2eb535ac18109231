#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// The volume at a railway crossing: a car (tag "car") that enters swings the gate arm
// `Pahtakl` up, one that leaves (also by being switched off inside) swings it down.
class EbablePahtakScript : public Behaviour {
public:
    Ref<GameObject> Pahtakl;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    unsigned needs() const override { return 0; }
};

} // namespace sc
