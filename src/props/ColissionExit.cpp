/*
 * Writes one log line when a contact starts ("b" and both names) and one when it ends ("a" and
 * both names).
 */
#include "props/ColissionExit.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace sc {

namespace {
// The collider's object gives the name if there is a collider, otherwise the collision's own
// object; with neither, the name is empty.
std::string otherName(const Collision& c) {
    if (c.collider) return c.collider->object().name;
    return c.gameObject ? c.gameObject->name : std::string();
}
} // namespace

void ColissionExit::onCollisionEnter(const Collision& c) {
    engine().log().write("b" + object().name + " and " + otherName(c));
}

void ColissionExit::onCollisionExit(const Collision& c) {
    engine().log().write("a" + object().name + " and " + otherName(c) + " are no longer colliding");
}

} // namespace sc
