/*
 * Measures straight-line ground distances from the current vehicle to the active goal and to the
 * level's start point, then has sentence word them for the label.
 */
#include "level/RunProgress.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/kit/VehicleController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiText.h"
#include "shell/VehicleManager.h"

namespace sc {

namespace {

// Metres on the ground: a raised car is no farther from the goal than a lowered one.
float flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

} // namespace

std::string RunProgress::sentence(float left, float driven) {
    // Rounding comes before the test, so 0.4 m counts as at the goal, while 12.6 and 340.2 read
    // "13 m short of the goal, after 340 m".
    const long l = std::lround(std::max(0.0f, left));
    if (l <= 0) return "You were at the goal, but not in time.";
    std::string s = "You were " + std::to_string(l) + " m short of the goal";
    if (driven >= 0) s += ", after " + std::to_string(std::lround(driven)) + " m";
    return s + ".";
}

void RunProgress::onEnable() {
    UiText* text = label.get();
    VehicleManager* vm = manager.get();
    if (!text || !vm || !vm->m_currentVehicle) return;
    const GameObject& car = vm->m_currentVehicle->object();
    const Vec3 at = car.position();
    const GameObject* goal = nullptr;
    for (const Ref<GameObject>& g : goals)
        if (g && g->activeInHierarchy()) {
            goal = g.get();
            break;
        }
    if (!goal) return;
    // Climbs to the topmost ancestor, because the start point is looked for among that object's
    // direct children.
    const GameObject* level = goal;
    while (level->parent()) level = level->parent();
    // Stays negative when no child matches, which makes sentence drop the "after" part.
    float driven = -1;
    for (const auto& c : level->children())
        if (c->name.size() > 3 && c->name.starts_with("L") && c->name.ends_with("CP1")) driven = flat(at, c->position());
    text->text = sentence(flat(at, goal->position()), driven);
}

} // namespace sc
