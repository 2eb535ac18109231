#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace sc {

class Engine;
class GameObject;
class Collider;
struct TypeInfo;
struct Collision;

// Everything attached to a scene object: the platform's parts and the game's behaviours. The
// handlers are the life-cycle events of the engine contract; a component overrides those it
// needs. Handlers run only while the component is live (enabled and its object active in the
// hierarchy), except contact events, which run while the object is active.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& object() const { return *object_; }
    Engine& engine() const;
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool live() const;

    const LifeToken& lifeToken() const { return life_; }

    // Life-cycle events.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onFixedUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onGui() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Contact events: `other` is the other collider.
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}

    // Which handlers the frame loop needs to visit; overriding one is not visible to the
    // engine, so a component that wants per-frame calls says so cheaply here.
    enum Needs : unsigned { NeedsUpdate = 1, NeedsFixedUpdate = 2, NeedsLateUpdate = 4, NeedsGui = 8 };
    virtual unsigned needs() const { return NeedsUpdate | NeedsFixedUpdate | NeedsLateUpdate | NeedsGui; }

private:
    friend class Engine;
    friend class GameObject;
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    LifeToken life_ = makeLifeToken();
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool wasLive_ = false;
    bool destroyPending_ = false;
    unsigned listed_ = 0;        // the handler passes whose lists hold this component
    std::uint64_t createdAt_ = 0; // creation order, which the handler passes keep
};

} // namespace sc
