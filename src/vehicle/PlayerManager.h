#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class GameObject;

// Paints the body of the player model in the colour chosen before the level (stored
// "SelectedHorse" 0, 1 or 2 picks one of `bodyMaterials`).
class PlayerManager : public Behaviour {
public:
    Ref<GameObject> player;
    std::vector<MaterialRef> bodyMaterials;
    std::vector<MaterialRef> mat;

    void onStart() override;
    unsigned needs() const override { return 0; }
};

} // namespace sc
