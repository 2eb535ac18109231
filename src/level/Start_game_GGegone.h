#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// Presents the briefing when the gameplay scene opens (and when its skip button is pressed):
// shows the dialog, hands the main camera back to the kit's camera controller, and retires.
class Start_game_GGegone : public Behaviour {
public:
    Ref<GameObject> dialogmission;
    Ref<GameObject> animationstopbt;

    void stopstartanim();

    void onStart() override { stopstartanim(); }
    unsigned needs() const override { return 0; }
};

} // namespace sc
