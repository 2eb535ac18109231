/*
 * Walks an object along waypoints: onStart fills targertArray, and onUpdate picks the target by
 * pointCount, counts a point as reached within half a unit, then turns and moves. When pointCount
 * equals the array's size, endOfChain acts by the object's tag and sets the index back to 0, so an
 * object that is still moving begins the chain again. Movement needs both isMove and the shared
 * flag isMissionStarted. A car tagged AnimatedCar also triggers the explosion and the follow
 * camera on its way.
 */
#include "combat/MoveTowards.h"

#include <string>

#include "combat/AnimationScene.h"
#include "combat/EnemyController.h"
#include "combat/Lookat.h"
#include "level/ByName.h"
#include "level/missionstart_GGegone.h"
#include "platform/core/Animation.h"
#include "platform/core/Engine.h"

namespace sc {

void MoveTowards::onStart() {
    engine().setTimeScale(1);
    pointCount = 0;
    const auto& scenes = engine().buildList();
    const int i = engine().sceneIndex();
    if (i >= 0 && i < static_cast<int>(scenes.size()) && scenes[static_cast<size_t>(i)].name == "AnimationScene")
        missionstart_GGegone::isMissionStarted = true; // the scripted scene runs without a level set-up
    // Without MovingPoints the array keeps whatever it already holds.
    if (GameObject* points = MovingPoints.get()) {
        targertArray.clear();
        for (const auto& c : points->children()) targertArray.emplace_back(c.get());
    }
}

void MoveTowards::onUpdate() {
    GameObject& me = object();
    if (me.tag == "AnimatedCar") {
        if (pointCount != loggedPoint_) engine().log().write("waypoint " + std::to_string(pointCount));
        loggedPoint_ = pointCount;
        // A count of 2 means two points are reached and the third is ahead, so this repeats each
        // frame of that leg.
        if (pointCount == 2)
            if (GameObject* e = Explosion.get()) e->setActive(true);
        if (pointCount == 3)
            if (Component* follow = behaviourNamed(engine().find("MainCamera"), "SmoothFollow")) follow->setEnabled(true);
        for (const auto& c : me.children())
            if (c->tag == "AnimatedGangester" && !c->activeSelf()) {
                ++unActiveChildObjects;
                c->tag = "Untagged"; // counted once
            }
        // With maxGangesterRide at 0 and nobody off yet, this holds on the first update and the
        // car leaves at once.
        if (unActiveChildObjects == maxGangesterRide) isMove = true;
    }
    const int count = static_cast<int>(targertArray.size());
    // An empty array leaves target as it was set, so an object can follow one target and never
    // reach endOfChain.
    if (count > 0 && pointCount < count) target = targertArray[static_cast<size_t>(pointCount)];
    GameObject* goal = target.get();
    if (isMove && goal) {
        distance = glm::length(goal->position() - me.position());
        // Only the index moves on here; the next target is picked in the next frame.
        if (distance < 0.5f) ++pointCount;
    }
    // Runs before the movement below, so an isMove cleared in endOfChain stops the object in this
    // same frame.
    if (count > 0 && pointCount == count) endOfChain();
    goal = target.get();
    if (isMove && missionstart_GGegone::isMissionStarted && goal) {
        const float dt = deltaTime();
        const Vec3 to = goal->position() - me.position();
        const Quat facing = lookRotation(to, Vec3(0, 1, 0), me.rotation());
        me.setRotation(glm::slerp(me.rotation(), facing, std::min(1.0f, dt * damping)));
        me.setPosition(moveTowards(me.position(), goal->position(), moveSpeed * dt));
    }
}

void MoveTowards::endOfChain() {
    GameObject& me = object();
    if (me.tag == "opponent") {
        isMove = false;
        for (size_t i : {size_t(3), size_t(4)})
            if (i < me.childCount()) me.child(i)->setActive(true);
    } else if (me.tag == "AnimatedGangester") {
        engine().log().write(me.name + " got off");
        me.setActive(false);
    } else if (me.tag == "AnimatedCar") {
        if (auto* scene = dynamic_cast<AnimationScene*>(behaviourNamed(engine().find("MainCamera"), "AnimationScene")))
            scene->Play();
    }
    pointCount = 0;
    if (auto* enemy = me.get<EnemyController>()) {
        // The gun is the first child three levels down; each level is checked before the next is
        // entered, and a shorter chain gives null, which the uses below skip.
        GameObject* gun = me.childCount() > 0 && me.child(0)->childCount() > 0 && me.child(0)->child(0)->childCount() > 0
                              ? me.child(0)->child(0)->child(0)
                              : nullptr;
        // A dead enemy has its gun hidden whatever its tag; only a living gangester goes on to
        // shoot.
        if (enemy->isDead) {
            if (gun) gun->setActive(false);
        } else if (me.tag == "gangester") {
            isMove = false;
            if (auto* anim = me.get<Animation>()) anim->crossFade("shoot");
            if (auto* look = me.get<Lookat>()) look->setEnabled(true);
            if (gun) gun->setActive(true);
        }
    }
}

} // namespace sc
