#pragma once
#include <optional>

#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RaycastHit.h"

namespace sc {

class Engine;
class TypeRegistry;

// Registers the physics components (bodies, colliders, wheel colliders) with their fields
// and operations, so that scene files can set them. Safe to call twice.
void registerPhysicsTypes(TypeRegistry& types);

// Gives the engine its physics world; does nothing when it has one.
void addPhysicsSystem(Engine& engine);

// The nearest collider along a ray in the engine's physics world (nothing without one).
std::optional<RaycastHit> raycast(Engine& engine, const Vec3& origin, const Vec3& direction,
                                  float maxDistance = PhysicsSystem::kUnlimited, bool hitTriggers = true);

} // namespace sc
