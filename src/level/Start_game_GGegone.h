#pragma once
#include "platform/Behaviour.h"
#include "platform/Ref.h"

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
