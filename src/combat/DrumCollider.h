#pragma once
#include "platform/core/Behaviour.h"

namespace sc {

// A drum that gives way to a player who has collected enough bottles: it goes, the bottles are
// taken, and the vehicle keeps the speed it had before the impact. How many, by scene number:
// 3 needs more than 0 and takes 1; 4 more than 1, takes 2; 5 and 6 more than 2, take 3.
class DrumCollider : public Behaviour {
public:
    struct Toll {
        int needsMoreThan = 0;
        int takes = 0;
    };
    // The toll in scene `buildIndex`; none (takes 0) where drums never give way.
    static Toll tollIn(int buildIndex);

    void onCollisionEnter(const Collision& c) override;
    unsigned needs() const override { return 0; }

private:
    bool gone_ = false;
};

} // namespace sc
