/*
 * Tells the type registry how the physics components' fields are loaded, copied and read, and
 * gives callers free functions to set up an engine's physics world and cast rays in it. Constraint
 * flags, the centre of mass and shape fields get their own FieldTraits, which the registrations
 * further down rely on. Each of those loaders assigns its target last, so a value refused with
 * FieldError leaves the field as it was. The ray and set-up functions keep no state: they look up
 * the engine's PhysicsSystem on every call.
 */
#include "platform/physics/Physics.h"

#include <sstream>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/core/Engine.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"

namespace sc {

namespace {

using C = RigidBody::Constraints;

const std::vector<std::pair<std::string, C>>& constraintNames() {
    static const std::vector<std::pair<std::string, C>> names = {
        {"None", C::None},
        {"FreezePositionX", C::FreezePositionX},
        {"FreezePositionY", C::FreezePositionY},
        {"FreezePositionZ", C::FreezePositionZ},
        {"FreezeRotationX", C::FreezeRotationX},
        {"FreezeRotationY", C::FreezeRotationY},
        {"FreezeRotationZ", C::FreezeRotationZ},
        {"FreezePosition", C::FreezePosition},
        {"FreezeRotation", C::FreezeRotation},
        {"FreezeAll", C::FreezeAll},
    };
    return names;
}

} // namespace

// Constraints are written as one name, "A|B", a list of names, or the flag number.
template <>
struct FieldTraits<RigidBody::Constraints> {
    static std::string expected() {
        return "constraint names (\"FreezePositionY\", \"FreezeRotation\", \"FreezeAll\", \"None\"...), as one name, "
               "\"A|B\" or a list";
    }
    // Matches exactly, with no trimming or change of case: "FreezePositionX | FreezePositionY"
    // fails on its first part, which keeps the trailing space.
    static unsigned named(const std::string& n) {
        for (auto& [name, value] : constraintNames())
            if (name == n) return static_cast<unsigned>(value);
        throw FieldError(expected(), "\"" + n + "\"");
    }
    static void load(C& v, const nlohmann::json& j, const LoadContext&) {
        unsigned bits = 0;
        if (j.is_number_unsigned() || j.is_number_integer()) {
            const long long n = j.get<long long>();
            // Bits outside FreezeAll are refused rather than dropped. An unsigned number too big
            // for long long comes out negative, so the first test catches it.
            if (n < 0 || (static_cast<unsigned long long>(n) & ~static_cast<unsigned long long>(C::FreezeAll)) != 0)
                throw FieldError(expected(), describeJson(j));
            bits = static_cast<unsigned>(n);
        } else if (j.is_string()) {
            std::stringstream parts(j.get<std::string>());
            // Parts are OR-ed together, so order and repeats do not matter. An empty string has no
            // parts and gives 0, while "A||B" holds an empty name and throws.
            std::string part;
            while (std::getline(parts, part, '|')) bits |= named(part);
        } else if (j.is_array()) {
            for (auto& e : j) {
                if (!e.is_string()) throw FieldError(expected(), describeJson(j));
                // Each entry must be one whole name: "A|B" is split only when it is the entire
                // value, not inside a list. An empty list gives 0.
                bits |= named(e.get<std::string>());
            }
        } else {
            throw FieldError(expected(), describeJson(j));
        }
        v = static_cast<C>(bits);
    }
    static void copy(const C& a, C& b, const Remap&) { b = a; }
    static ScriptValue read(const C& v, int) { return static_cast<double>(static_cast<unsigned>(v)); }
};

// A centre of mass is written as a point [x, y, z] in the object's frame, or "automatic".
template <>
struct FieldTraits<RigidBody::CenterOfMassSetting> {
    static std::string expected() { return "[x, y, z] or \"automatic\""; }
    static void load(RigidBody::CenterOfMassSetting& v, const nlohmann::json& j, const LoadContext&) {
        if (j.is_string() && j.get<std::string>() == "automatic") {
            // The zero is only a filler: with the flag set, the body's rebuild works the centre
            // out from its solid shapes.
            v = {Vec3(0), true};
            return;
        }
        try {
            v = {detail::jsonVec(j, 3, "[x, y, z]"), false};
        } catch (const FieldError&) {
            // Thrown anew so that the message offers "automatic" as well, which the vector
            // reader's own error would not mention.
            throw FieldError(expected(), describeJson(j));
        }
    }
    static void copy(const RigidBody::CenterOfMassSetting& a, RigidBody::CenterOfMassSetting& b, const Remap&) { b = a; }
    // An index outside 0 to 2 reads x, so -1 and 3 both give local[0].
    static ScriptValue read(const RigidBody::CenterOfMassSetting& v, int i) { return double(v.local[i < 0 || i > 2 ? 0 : i]); }
};

// A shape field reads and copies as its value; loading assigns it, so the physics hears of it.
template <class T>
struct FieldTraits<ShapeField<T>> {
    static std::string expected() { return FieldTraits<T>::expected(); }
    static void load(ShapeField<T>& f, const nlohmann::json& j, const LoadContext& ctx) {
        // Loading into a copy means a throw leaves the field, and the shape made from it,
        // untouched.
        T v = f.get();
        FieldTraits<T>::load(v, j, ctx);
        f = v;
    }
    static void copy(const ShapeField<T>& a, ShapeField<T>& b, const Remap&) { b = a.get(); }
    static ScriptValue read(const ShapeField<T>& f, int i) { return FieldTraits<T>::read(f.get(), i); }
};

namespace {

template <class T>
TypeBuilder<T> colliderType(TypeRegistry& types, const std::string& name) {
    return types.type<T>(name).template inherits<Collider>();
}

} // namespace

void registerPhysicsTypes(TypeRegistry& types) {
    // RigidBody is the first type registered below, so finding it stands for the whole set.
    if (types.find("RigidBody")) return;

    // Plain settings such as mass and drag need no setter: every physics step compares them with
    // what was last applied to the body.
    types.type<RigidBody>("RigidBody")
        .field("mass", &RigidBody::mass)
        .field("drag", &RigidBody::drag)
        .field("angularDrag", &RigidBody::angularDrag)
        .field("useGravity", &RigidBody::useGravity)
        .field("isKinematic", &RigidBody::isKinematic)
        .field("constraints", &RigidBody::constraints)
        .enumField("interpolation", &RigidBody::interpolation,
                   {{"none", RigidBody::Interpolation::None},
                    {"interpolate", RigidBody::Interpolation::Interpolate},
                    {"extrapolate", RigidBody::Interpolation::Extrapolate}})
        .property("centerOfMass", &RigidBody::centerOfMassSetting, &RigidBody::setCenterOfMassSetting)
        .property("velocity", &RigidBody::velocity, &RigidBody::setVelocity)
        .property("angularVelocity", &RigidBody::angularVelocity, &RigidBody::setAngularVelocity);

    types.type<Collider>("Collider")
        .field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .field("friction", &Collider::friction)
        .field("bounciness", &Collider::bounciness);
    colliderType<BoxCollider>(types, "BoxCollider").field("size", &BoxCollider::size);
    colliderType<SphereCollider>(types, "SphereCollider").field("radius", &SphereCollider::radius);
    // Capsule and mesh fields can stay plain too, since the world checks colliders of these two
    // kinds at every sync, before steps and queries alike.
    colliderType<CapsuleCollider>(types, "CapsuleCollider")
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .enumField("direction", &CapsuleCollider::direction,
                   {{"x", CapsuleCollider::Direction::X}, {"y", CapsuleCollider::Direction::Y}, {"z", CapsuleCollider::Direction::Z}});
    colliderType<MeshCollider>(types, "MeshCollider")
        .field("mesh", &MeshCollider::mesh)
        .field("vertices", &MeshCollider::vertices)
        .field("triangles", &MeshCollider::triangles)
        .field("convex", &MeshCollider::convex);
    colliderType<PlaneCollider>(types, "PlaneCollider");
    // The torques and steering angle are read afresh each step, just before the car drives. A
    // brakeTorque above 0 cancels motorTorque on that wheel.
    colliderType<WheelCollider>(types, "WheelCollider")
        .field("radius", &WheelCollider::radius)
        .field("suspensionDistance", &WheelCollider::suspensionDistance)
        .field("suspensionSpring", &WheelCollider::suspensionSpring)
        .field("suspensionDamper", &WheelCollider::suspensionDamper)
        .field("grip", &WheelCollider::grip)
        .field("rollInfluence", &WheelCollider::rollInfluence)
        .field("visual", &WheelCollider::visual)
        .field("motorTorque", &WheelCollider::motorTorque)
        .field("brakeTorque", &WheelCollider::brakeTorque)
        .field("steerAngle", &WheelCollider::steerAngle);
}

// Call this before step hooks join: joinPhysics does nothing without a world and does not try
// again later.
void addPhysicsSystem(Engine& engine) {
    if (!engine.system<PhysicsSystem>()) engine.addSystem(std::make_unique<PhysicsSystem>(engine));
}

// An empty result means a miss, no physics world, or a ray with zero length or reach. The
// direction need not be of unit length: (0, 0, 2) with maxDistance 10 is cast as (0, 0, 1) over 10
// units.
std::optional<RaycastHit> raycast(Engine& engine, const Vec3& origin, const Vec3& direction, float maxDistance,
                                  bool hitTriggers) {
    PhysicsSystem* p = PhysicsSystem::of(engine);
    if (!p) return std::nullopt;
    return p->raycast(origin, direction, maxDistance, hitTriggers);
}

} // namespace sc
