/*
 * Holds plain values with their defaults and computes nothing itself; it asks for no updates, so
 * the values change only when something outside writes them.
 */
#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace sc {

// A training menu's counters, read and written by scene bindings.
class MenuUnitBase : public Behaviour {
public:
    int maxTypes = 0, numberOfUnits = 0, hours = 0, minutes = 0, seconds = 0, maxUnits = 10, typesCounter = 0;
    float currentTrainingTime = 0, progTime = 0.57f, progCounter = 0, currentSlidVal = 0, currentTimeRemaining = 0,
          timeRemaining = 0;
    // Both lists start with twelve zeros, while `queList` starts empty.
    std::vector<int> trainingTimes = std::vector<int>(12, 0);
    std::vector<int> trainingIndexes = std::vector<int>(12, 0);
    std::vector<Vec3> queList;
    unsigned needs() const override { return 0; }
};

} // namespace sc
