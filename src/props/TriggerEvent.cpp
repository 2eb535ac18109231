/*
 * Counts the colliders of each tagged body inside the volume, so the bindings run once per visit.
 * If two colliders of a car enter, the count goes 1, 2 and `entered` rises by one; only after both
 * leave does a new entry fire again.
 */
#include "props/TriggerEvent.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace sc {

namespace {
// The tag is read from the object that holds the rigid body, if there is one, so parts of a car
// need no tag.
GameObject* bodyObject(Collider& c) {
    if (RigidBody* body = c.object().getInParent<RigidBody>()) return &body->object();
    return &c.object();
}
} // namespace

void TriggerEvent::onTriggerEnter(Collider& other) {
    GameObject* who = bodyObject(other);
    if (who->tag != triggerTag) return;
    for (auto& [o, n] : inside_)
        if (o.get() == who) {
            ++n;
            return;
        }
    inside_.emplace_back(Ref<GameObject>(who), 1);
    ++entered;
    for (const OpBinding& b : onEnter) callBinding(engine(), b, "TriggerEvent");
}

// No tag check is needed, because only objects that matched on entry are in the list.
void TriggerEvent::onTriggerExit(Collider& other) {
    GameObject* who = bodyObject(other);
    for (size_t i = 0; i < inside_.size(); ++i)
        if (inside_[i].first.get() == who && --inside_[i].second <= 0) {
            inside_.erase(inside_.begin() + static_cast<long>(i));
            return;
        }
}

} // namespace sc
