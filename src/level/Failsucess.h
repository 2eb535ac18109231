#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;
class UiText;

// The delivery yard: counts the truck ("Basee") and the drums ("Cylinder021") brought into its
// volume against totals set by the scene's build index, and wins the level once both counts are
// reached. The object named "Base" reaching it ends the game.
//
// Each delivered object counts once, however often it rolls out and back in, and once the game
// is over nothing more is counted, so a lost level cannot turn into a won one.
class Failsucess : public Behaviour {
public:
    Ref<UiText> trucktext, drumtext;

    int totalemen = 0;  // trucks delivered
    int drumcount = 0;  // drums delivered
    int totaltruck = 0;
    int totaldrum = 0;
    bool checkdrum = false;
    bool checktruck = false;

    void issucess();
    void isfail();

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    unsigned needs() const override { return 0; }

private:
    void showCounts();
    bool delivered(GameObject& o);

    std::vector<Ref<GameObject>> delivered_;
    bool over_ = false;
};

} // namespace sc
