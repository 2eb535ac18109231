#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// A signal post that cycles red, yellow, green, 7.5 s each, the first red 1 s after it starts.
// Its blocking volume `gameOverCol` stands across the road during red and yellow.
class TrafficSignal : public Behaviour {
public:
    Ref<GameObject> redLight, yellowLight, greenLight;
    Ref<GameObject> gameOverCol;
    bool a = true, b = false, c = false; // the phase the next switch shows

    static constexpr float kFirst = 1;
    static constexpr float kPhase = 7.5f;

    void Blink();

    void onStart() override;
    unsigned needs() const override { return 0; }
};

} // namespace sc
