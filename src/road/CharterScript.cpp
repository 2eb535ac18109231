#include "road/CharterScript.h"

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

namespace sc {

void CharterScript::onStart() {
    Targets.clear();
    if (GameObject* p = pathsGiven.get())
        for (auto& child : p->children()) Targets.emplace_back(child.get());
    counter = 0;
}

void CharterScript::onUpdate() {
    GameObject& car = object();
    const auto seen = raycast(engine(), car.position() + frontoffSets, car.forward(), kSensorRange);
    if (seen) {
        hit = *seen;
        if (seen->object && seen->object->name == "pasted__polySurface1") return;
    }
    moveStep();
}

void CharterScript::moveStep() {
    if (isCollideWithPoliceCar) return;
    // A path without points leaves the car where it stands.
    if (Targets.empty()) return;
    if (counter < 0 || counter >= static_cast<int>(Targets.size())) counter = 0;
    GameObject* target = Targets[static_cast<size_t>(counter)].get();
    if (!target) return;
    GameObject& car = object();
    const Vec3 goal = target->position();
    const Vec3 at = moveTowards(car.position(), goal, speed * deltaTime());
    car.setPosition(at);
    // Level: look at the target's x and z at the car's own height. On the point itself there is
    // no way to look, so the car keeps its heading.
    car.setRotation(lookRotation(Vec3(goal.x - at.x, 0, goal.z - at.z), Vec3(0, 1, 0), car.rotation()));

    const float d = glm::length(goal - at);
    if (d < kArrived && !isComplete) {
        if (counter == static_cast<int>(Targets.size()) - 1) isComplete = true;
        else ++counter;
    } else if (isComplete && d < kArrived) {
        isComplete = false;
        counter = 0;
    }
}

} // namespace sc
