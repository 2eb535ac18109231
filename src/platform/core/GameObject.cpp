/*
 * Keeps a scene object's place in the tree, its placement and its components. Only local placement
 * is stored; world values are worked out on demand by climbing the parents, and world setters
 * convert to local ones first. Placement changes end in bumpPlacement, which raises a counter and
 * may list the object with the engine. Changes to tags, activation, parents and components are
 * reported to the engine too, the last three only for objects in the scene.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <ostream>

#include "platform/core/Engine.h"

namespace sc {

GameObject::GameObject(Engine& engine, std::string n) : engine_(&engine), name(std::move(n)) { tag.owner_ = this; }

ObjectTag& ObjectTag::operator=(std::string_view v) {
    // Writing the same tag again leaves the engine's change count alone, so its tag lists need not
    // be rebuilt.
    if (value_ == v) return *this;
    value_.assign(v);
    if (owner_) owner_->engine().noteSceneChange();
    return *this;
}

std::ostream& operator<<(std::ostream& out, const ObjectTag& t) { return out << t.value_; }

GameObject::~GameObject() {
    // The engine's moved list holds plain pointers, so a listed object must leave it before it
    // dies.
    if (movedSlot_ >= 0) engine_->forgetMoved(*this);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::setActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    if (inScene_) engine_->refresh(*this);
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPlacement) {
    if (newParent == parent_) return;
    // Climbing from the new parent finds a cycle before anything has changed, so a throw leaves
    // the tree intact.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) throw std::logic_error("cannot parent " + path() + " under its own child");
    // World placement must be read now, while the old parent still applies.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();

    auto& from = parent_ ? parent_->children_ : const_cast<std::vector<std::unique_ptr<GameObject>>&>(engine_->roots());
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    // Ownership is taken out before the erase; erasing a filled slot would delete this object in
    // the middle of its own call.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    auto& to = newParent ? newParent->children_ : const_cast<std::vector<std::unique_ptr<GameObject>>&>(engine_->roots());
    parent_ = newParent;
    to.push_back(std::move(self));
    if (inScene_) ++engine_->reparentings_;

    if (keepWorldPlacement) {
        setPosition(wp);
        setRotation(wr);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        // Divides out the parent's scale per axis: world 6 under a parent scale of 2 gives local
        // 3. Where the parent's scale is 0, the world value is stored undivided.
        localScale_ = Vec3(ps.x ? ws.x / ps.x : ws.x, ps.y ? ws.y / ps.y : ws.y, ps.z ? ws.z / ps.z : ws.z);
    }
    // What carries a watched object is watched too, so that moving it is seen.
    if (placementWatched_)
        for (GameObject* p = parent_; p && !p->placementWatched_; p = p->parent_) p->placementWatched_ = true;
    bumpPlacement();
    if (inScene_) engine_->refresh(*this);
}

// Takes one path part per turn: "A/B" looks for A here, then B below it. Empty parts and "." are
// skipped, so an empty path returns this object. Only the first child of a name is followed, with
// no going back to a namesake.
GameObject* GameObject::findChild(std::string_view p) const {
    const GameObject* at = this;
    while (!p.empty()) {
        const size_t slash = p.find('/');
        const std::string_view part = p.substr(0, slash);
        p = slash == std::string_view::npos ? std::string_view() : p.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const GameObject* next = nullptr;
        for (auto& c : at->children_)
            if (c->name == part && !c->destroyPending_) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name : name; }

void GameObject::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    bumpPlacement();
}
void GameObject::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    bumpPlacement();
}
void GameObject::setLocalScale(const Vec3& s) {
    localScale_ = s;
    bumpPlacement();
}

Vec3 GameObject::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }
Quat GameObject::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
Vec3 GameObject::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void GameObject::setPosition(const Vec3& p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }
void GameObject::setRotation(const Quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Mat4 GameObject::localToWorld() const {
    // Read right to left: a point is scaled, then turned, then moved, and the parent's matrix
    // applies last.
    Mat4 m = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
    return parent_ ? parent_->localToWorld() * m : m;
}

Vec3 GameObject::transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
Vec3 GameObject::inverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1));
}

void GameObject::translate(const Vec3& d, bool inWorld) {
    if (inWorld) setPosition(position() + d);
    else setPosition(position() + rotation() * d);
}

void GameObject::rotate(const Vec3& e) { setLocalRotation(localRotation_ * fromEuler(e)); }

unsigned GameObject::placementVersion() const {
    unsigned v = 0;
    // Summing the chain makes an ancestor's move show here: own 3 plus parent 5 is 8, and 9 once
    // the parent moves.
    for (const GameObject* o = this; o; o = o->parent_) v += o->placementVersion_;
    return v;
}

void GameObject::bumpPlacement() {
    ++placementVersion_;
    // A slot of 0 or more means already listed, so repeated moves add one entry.
    if (placementWatched_ && movedSlot_ < 0 && inScene_) engine_->noteMoved(*this);
}

Component& GameObject::addByType(const TypeInfo& type) {
    if (!type.make) throw std::logic_error("type " + type.name + " cannot be made by name");
    auto c = type.make();
    Component& ref = *c;
    // Attaching comes first, so that the component has its object and type when the engine hears
    // of it.
    attach(std::move(c), type);
    if (inScene_) engine_->componentAdded(ref);
    return ref;
}

void GameObject::attach(std::unique_ptr<Component> c, const TypeInfo& type) {
    c->object_ = this;
    c->type_ = &type;
    components_.push_back(std::move(c));
}

Component* GameObject::getByTypeName(std::string_view typeName, int nth) const {
    // A base type's name finds a derived component too.
    for (auto& c : components_)
        if (!c->destroyPending_)
            for (const TypeInfo* t = &c->type(); t; t = t->base)
                if (t->name == typeName) {
                    if (nth-- == 0) return c.get();
                    // Leaves the base-type walk, so one component counts once towards nth.
                    break;
                }
    return nullptr;
}

void GameObject::sendMessage(std::string_view operation, const OpArg& arg) {
    // Handlers may add components and so reallocate the member vector; the loop walks a copy and
    // checks destroyPending_ just before each call.
    std::vector<Component*> list;
    for (auto& c : components_) list.push_back(c.get());
    for (Component* c : list)
        if (!c->destroyPending_ && c->type().op(operation)) engine_->callOp(*c, operation, arg);
}

} // namespace sc
