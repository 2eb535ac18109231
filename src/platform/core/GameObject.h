#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/OpArg.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// An object's tag. It reads like a string; writing it tells the engine, which keeps its lists of
// objects by tag current without searching the scene every frame.
class ObjectTag {
public:
    ObjectTag() = default;
    ObjectTag(const ObjectTag&) = delete;
    ObjectTag& operator=(const ObjectTag& o) { return *this = std::string_view(o.value_); }
    ObjectTag& operator=(std::string_view v);
    ObjectTag& operator=(const std::string& v) { return *this = std::string_view(v); }
    ObjectTag& operator=(const char* v) { return *this = std::string_view(v); }

    operator const std::string&() const { return value_; }
    const std::string& str() const { return value_; }
    bool operator==(std::string_view v) const { return value_ == v; }
    bool operator==(const ObjectTag& o) const { return value_ == o.value_; }
    friend std::ostream& operator<<(std::ostream& out, const ObjectTag& t);

private:
    friend class GameObject;
    std::string value_ = "Untagged";
    GameObject* owner_ = nullptr;
};

// A scene object: name, tag, active flag, place in the hierarchy, placement and components.
//
// What a frame reads of an object (placement, parent, flags) leads it, together: with many
// objects, each one read or placed costs a line or two, not three or four.
class GameObject {
    Engine* engine_;
    GameObject* parent_ = nullptr;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1.0f};
    unsigned placementVersion_ = 0;
    bool active_ = true;
    bool destroyPending_ = false;
    bool inScene_ = false;          // false for template prototypes, which get no events
    bool placementWatched_ = false; // its moves are listed (see Engine::watchPlacement)
    // Read only for watched objects.
    int movedSlot_ = -1; // where it is in the engine's list of moved objects

public:
    explicit GameObject(Engine& engine, std::string name = "GameObject");
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    ObjectTag tag;

    Engine& engine() const { return *engine_; }
    const LifeToken& lifeToken() const { return life_; }

    // Activation runs the created/enabled (or disabled) events at once, inside the call.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool on);

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* child(size_t i) const { return children_.at(i).get(); }
    size_t childCount() const { return children_.size(); }
    // Moves this object under `newParent` (nullptr: to the scene's roots), keeping its world
    // placement unless told otherwise.
    void setParent(GameObject* newParent, bool keepWorldPlacement = true);
    // "A/B": a child path below this object.
    GameObject* findChild(std::string_view path) const;
    // This object's path from the scene root, for messages.
    std::string path() const;
    bool inScene() const { return inScene_; }
    bool destroyPending() const { return destroyPending_; }

    // Placement, local to the parent.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return toEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(fromEuler(e)); }

    // Placement in the world.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return toEuler(rotation()); }
    void setEulerAngles(const Vec3& e) { setRotation(fromEuler(e)); }
    Mat4 localToWorld() const;
    Vec3 forward() const { return forwardOf(rotation()); }
    Vec3 right() const { return rightOf(rotation()); }
    Vec3 up() const { return upOf(rotation()); }
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    // Moves along the object's own axes (or the world's).
    void translate(const Vec3& delta, bool inWorld = false);
    // Turns by angles about the object's own axes.
    void rotate(const Vec3& eulerDeg);
    // Bumped on every placement change of this object or an ancestor's, so that systems (the
    // physics) can tell that something was moved by hand.
    unsigned placementVersion() const;

    // Components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* get() const;
    template <class T> std::vector<T*> getAll() const;
    template <class T> T* getInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getAllInChildren(bool includeInactive = false) const;
    template <class T> T* getInParent() const;
    // Adds a component of a registered type; created/enabled run at once if the object is active.
    template <class T> T& add();
    Component& addByType(const TypeInfo& type);
    // The `nth` (from 0) component of that type, or of a type derived from it.
    Component* getByTypeName(std::string_view typeName, int nth = 0) const;

    // Calls the operation on every behaviour of this object that has it.
    void sendMessage(std::string_view operation, const OpArg& arg = {});

private:
    friend class Engine;
    void attach(std::unique_ptr<Component> c, const TypeInfo& type);
    void bumpPlacement();

    LifeToken life_ = makeLifeToken();
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* GameObject::get() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
    return out;
}

template <class T> T* GameObject::getInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = get<T>()) return t;
    for (auto& ch : children_)
        if (T* t = ch->getInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getAllInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : getAll<T>()) out.push_back(t);
    for (auto& ch : children_)
        for (T* t : ch->getAllInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T> T* GameObject::getInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->get<T>()) return t;
    return nullptr;
}

} // namespace sc
