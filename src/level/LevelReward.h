#pragma once

namespace sc {

// Stars a won level pays for the time left on its clock: 3 with more than half the limit
// left, 2 with more than a quarter, else 1. A level without a limit pays 1.
inline int starsForTimeLeft(float timeLeft, float timeLimit) {
    if (timeLimit <= 0) return 1;
    if (timeLeft > timeLimit / 2) return 3;
    if (timeLeft > timeLimit / 4) return 2;
    return 1;
}

} // namespace sc
