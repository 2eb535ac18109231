#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/TreeChanges.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Network.h"
#include "platform/core/OpArg.h"
#include "platform/core/Resources.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

namespace sc {

class SettingsStore;
class Behaviour;

struct Time {
    float timeScale = 1;
    float deltaTime = 0;         // this frame's, scaled
    float unscaledDeltaTime = 0; // this frame's real time, capped
    double unscaledDeltaSeconds = 0; // the same before rounding to float, so a recorded run repeats it
    float fixedDeltaTime = 0.02f;
    double time = 0;         // game time: the sum of scaled frame times
    double unscaledTime = 0; // the sum of unscaled frame times
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
    // What a handler should use as "frame time": the fixed step inside physics steps.
    float delta() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
};

enum class GuiEvent { Layout, Repaint, Input };

// A server behind the scene: physics, audio, rendering. The scene knows nothing of it; it sees
// the frame through these hooks.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // After input is sampled, before the physics steps.
    virtual void beginFrame(Engine&) {}
    // Advance one fixed step and deliver contact events.
    virtual void physicsStep(Engine&, float) {}
    // Draw the frame (step 6, before the GUI pass).
    virtual void render(Engine&) {}
    // After the GUI pass, before destructions.
    virtual void endFrame(Engine&) {}
};

// Thrown by scene loading; the message names the file, object path and field.
struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The scene, the frame loop and the engine services every behaviour relies on.
class Engine {
public:
    struct Options {
        std::uint64_t seed = 20261222;
        double fixedTimestep = 0.02;
        int screenWidth = 1280, screenHeight = 720;
    };
    explicit Engine(Log& log);
    Engine(Log& log, Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() { return log_; }
    TypeRegistry& types() { return types_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Resources& resources() { return resources_; }
    Network& network() { return network_; }
    // The stored settings; an in-memory store until one is given.
    SettingsStore& settings();
    void setSettings(std::unique_ptr<SettingsStore> store);

    // ---- servers and hooks --------------------------------------------------------------
    template <class S> S& addSystem(std::unique_ptr<S> s) {
        S& ref = *s;
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class S> S* system() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<S*>(s.get())) return t;
        return nullptr;
    }
    // A server that others reach every frame (input, ...) is also kept in a slot of its own
    // type, so that finding it is one index, not a search. The room that defines S gives it a
    // free accessor (Input::of).
    template <class S> S& addService(std::unique_ptr<S> s) {
        S& ref = addSystem(std::move(s));
        const size_t slot = serviceSlot<S>();
        if (services_.size() <= slot) services_.resize(slot + 1, nullptr);
        services_[slot] = &ref;
        return ref;
    }
    template <class S> S* service() const {
        const size_t slot = serviceSlot<S>();
        return slot < services_.size() ? static_cast<S*>(services_[slot]) : nullptr;
    }
    // Runs at the very start of every frame, before input is sampled (play scripts, devices).
    void addFrameStartHook(std::function<void(Engine&)> hook) { frameStartHooks_.push_back(std::move(hook)); }

    // ---- the frame ----------------------------------------------------------------------
    // Runs one frame of `realSeconds` of real time (1/60 s headless).
    void frame(double realSeconds = 1.0 / 60.0);
    // From the next frame on, every frame counts `seconds` of real time, whatever the driver
    // measured (replays of recorded runs), except a frame the driver holds still (0 s); nullopt
    // goes back to the driver's clock.
    void setFrameTime(std::optional<double> seconds) { frameTime_ = seconds; }
    std::optional<double> frameTime() const { return frameTime_; }
    void setTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
    GuiEvent guiEvent() const { return guiEvent_; }
    void quit(int status = 0);
    bool quitRequested() const { return quit_; }
    int exitStatus() const { return exitStatus_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int w, int h) { screenWidth_ = w, screenHeight_ = h; }
    // How many input events arrived this frame: the GUI pass runs once more for each. Set by
    // the input service as the frame begins.
    void setGuiInputEvents(int n) { guiInputEvents_ = n; }
    int targetFrameRate = 60;

    // ---- objects --------------------------------------------------------------------------
    // A new active object at the scene root or under `parent`.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // First active object in scene order with that name, or the path "A/B".
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // The active objects with this tag, in scene order, for readers that look every frame: the
    // list is made again only after objects were created, destroyed, switched on or off, moved
    // or retagged, so a steady frame searches nothing.
    const std::vector<GameObject*>& activeWithTag(std::string_view tag);
    // Something that the lists above depend on has changed.
    void noteSceneChange() { ++sceneChanges_; }
    // Like find, but sees inactive objects too (play scripts, tools).
    GameObject* findAny(std::string_view nameOrPath) const;
    // Every object in scene order (parents before children).
    void forEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = true) const;
    // First live component of type T in scene order.
    template <class T> T* findComponent() const;
    template <class T> std::vector<T*> findComponents() const;

    // A copy of `original` (a scene object or a template) with its children, active flags and
    // field values; references into the copied hierarchy point at the copy.
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    // Throws MissingReference for an empty template.
    GameObject& instantiate(const TemplateRef& t, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    // At the end of this frame, or after `delay` seconds of game time; children go too.
    void destroy(GameObject* object, float delay = 0);
    void destroy(Component* component, float delay = 0);

    // A template: loaded from assets/templates/NAME.json once, kept outside the scene.
    TemplateRef templateNamed(const std::string& name);
    // An object kept outside the scene (a template root); it gets no events.
    GameObject& createPrototype(std::string name);

    // ---- scenes -------------------------------------------------------------------------------
    void setAssetRoot(std::filesystem::path root) { assetRoot_ = std::move(root); }
    const std::filesystem::path& assetRoot() const { return assetRoot_; }
    void setBuildList(std::vector<SceneEntry> scenes) { buildList_ = std::move(scenes); }
    const std::vector<SceneEntry>& buildList() const { return buildList_; }
    // Requests a load at the end of this frame; unknown scenes are logged and ignored.
    void loadScene(int buildIndex);
    void loadScene(std::string_view name);
    // True when a load was asked for in this frame and waits for its end.
    bool sceneLoadPending() const { return pendingScene_ >= 0; }
    // Loads at once, replacing the current scene; throws SceneError.
    void loadSceneNow(int buildIndex);
    // Index of a scene by name, -1 when it is not in the build.
    int sceneIndexOf(std::string_view name) const;
    int sceneIndex() const { return sceneIndex_; }
    int sceneCount() const { return static_cast<int>(buildList_.size()); }
    std::string sceneName() const;
    // Destroys every scene object now (tests, scene changes).
    void clearScene();

    // ---- random numbers (fixed seed, so that runs repeat) ------------------------------------
    float random01();
    float randomRange(float lo, float hi);
    int randomRange(int lo, int hiExclusive);
    void seedRandom(std::uint64_t seed) { rng_.seed(seed); }

    // ---- used by components and behaviours --------------------------------------------------
    void startRoutine(Behaviour& owner, Routine r, std::string_view name = {});
    void stopRoutines(const Component& owner, std::string_view name = {});
    void addTimer(Behaviour& owner, std::string_view name, float delay, float period);
    void cancelTimers(const Component& owner, std::string_view name = {});
    bool hasTimer(const Component& owner, std::string_view name) const;
    int runningRoutines() const;
    // Goes up each time components are destroyed: while it stays the same, every reference that
    // was live still is, so a component can skip checking its references one by one.
    std::uint64_t destructions() const { return destructions_; }
    // Goes up each time an object of the scene moves to another parent, which changes scene
    // order while every component stays as live as it was.
    std::uint64_t reparentings() const { return reparentings_; }
    // Goes up each time an object or a component is added: with destructions(), a reader that
    // caches what the scene holds knows it still holds the same.
    std::uint64_t additions() const { return additions_; }
    // The three counts above together.
    TreeChanges treeChanges() const { return {destructions_, additions_, reparentings_}; }
    // Objects of the scene whose own placement changed (placed, turned, scaled, reparented) since
    // the last take, for a system that mirrors placements (the physics) so that it need not
    // compare every object it holds before each query. Only watched objects are listed, so that
    // the many that move with nothing mirrored on or below them cost nothing. Children moved
    // with a listed parent are not listed themselves. Off until a system asks for it; one system
    // takes them.
    void trackPlacementChanges() { trackMoves_ = true; }
    // Lists the moves of the object from now on, and of everything above it, wherever it is put.
    void watchPlacement(GameObject& o);
    // Hands the list over; `into` is cleared first and its storage given back to the engine.
    void takeMovedObjects(std::vector<GameObject*>& into);
    // Takes one object off the list: the system has seen that move already.
    void unlistMove(GameObject& o);
    // Calls an operation by name on one component; false when it has none of that name.
    bool callOp(Component& c, std::string_view op, const OpArg& arg = {});
    // Runs fn, logging (not throwing) what it throws, with `what` naming the handler. A template,
    // so that calling a handler through it costs no allocation.
    template <class F> void guarded(Component& c, const char* what, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            handlerFailed(c, what, e.what());
        } catch (...) {
            handlerFailed(c, what, "unknown failure");
        }
    }
    // Brings a subtree's life-cycle state up to date after activation or enabling.
    void refresh(GameObject& root);
    void componentAdded(Component& c);
    // Holds back life-cycle events while a scene is built, so that all objects exist first.
    void suspendEvents() { ++suspended_; }
    void resumeEvents() { --suspended_; }

private:
    struct RunningRoutine;
    struct Timer;

    // The frame's handler passes, each with its own list of the live, started components that
    // need it, in creation order; activation, enabling and destruction keep them up to date.
    enum Pass { FixedPass, UpdatePass, LatePass, GuiPass, PassCount };
    void handlerFailed(Component& c, const char* what, const char* message);

    static size_t newServiceSlot();
    template <class S> static size_t serviceSlot() {
        static const size_t slot = newServiceSlot();
        return slot;
    }

    void runStarts();
    void runHandlers(Pass pass, void (Component::*handler)(), const char* what);
    void relist(Component& c);
    void resumeRoutines();
    void advance(RunningRoutine& r);
    void runTimers();
    void endOfFrame();
    void destroyNow(GameObject& o);
    friend class GameObject;
    void noteMoved(GameObject& o);
    void forgetMoved(GameObject& o);
    void destroyComponentNow(Component& c);
    void teardown(GameObject& o, std::vector<Component*>& dying);
    void forget(const std::vector<Component*>& dying);
    void refreshOne(GameObject& o);
    GameObject& cloneTree(const GameObject& src, GameObject* parent, Remap& map,
                          std::vector<std::pair<const Component*, Component*>>& pairs);
    GameObject* findIn(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view path,
                       bool includeInactive) const;
    GameObject* findByTag(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view tag) const;

    Log& log_;
    TypeRegistry types_;
    Time time_;
    Resources resources_;
    Network network_;
    std::optional<double> frameTime_;
    std::unique_ptr<SettingsStore> settings_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> services_; // by serviceSlot<S>()
    std::vector<std::function<void(Engine&)>> frameStartHooks_;

    // Before the objects, which leave it as they go.
    std::vector<GameObject*> moved_;
    bool trackMoves_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> prototypes_;
    std::map<std::string, GameObject*, std::less<>> templates_;
    std::vector<Component*> components_;   // every created component, in creation order
    std::vector<Component*> pendingStart_; // gone live, not yet started
    std::vector<Component*> startBatch_;   // the ones being started now
    std::vector<Component*> passLists_[PassCount];
    // Each pass walks a copy of its list, as handlers may change it; the copies keep their
    // storage, one for each level of passes run from inside a handler.
    std::deque<std::vector<Component*>> passCopies_;
    int passDepth_ = 0;
    std::uint64_t createdCount_ = 0;
    std::uint64_t sceneChanges_ = 0;
    struct TagList {
        std::string tag;
        std::uint64_t madeAt = 0;
        std::vector<GameObject*> objects;
    };
    std::vector<TagList> tagLists_;
    // Scratch lists for activation, used as stacks since it recurses; they keep their storage.
    std::vector<GameObject*> refreshObjects_;
    std::vector<Component*> refreshComponents_;
    std::uint64_t destructions_ = 0;
    std::uint64_t reparentings_ = 0;
    std::uint64_t additions_ = 0;

    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    std::vector<std::unique_ptr<RunningRoutine>> spareRoutines_; // finished, kept for their storage
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Timer>> spareTimers_; // fired or cancelled, kept for their storage
    std::string firingTimer_;                       // the name being called, kept for its storage
    std::vector<std::pair<Ref<GameObject>, double>> delayedObjects_;
    std::vector<std::pair<Ref<Component>, double>> delayedComponents_;
    std::vector<Ref<GameObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    std::vector<std::string> loadingTemplates_;
    int suspended_ = 0; // while > 0, life-cycle events wait (a scene is being built)

    std::filesystem::path assetRoot_;
    std::vector<SceneEntry> buildList_;
    int sceneIndex_ = -1;
    int pendingScene_ = -1;
    GuiEvent guiEvent_ = GuiEvent::Layout;
    std::mt19937_64 rng_;
    double accumulator_ = 0;
    int screenWidth_ = 1280, screenHeight_ = 720;
    int guiInputEvents_ = 0;
    bool quit_ = false;
    int exitStatus_ = 0;
};

template <class T> T* Engine::findComponent() const {
    for (Component* c : components_)
        if (auto* t = dynamic_cast<T*>(c); t && c->live()) return t;
    return nullptr;
}

template <class T> std::vector<T*> Engine::findComponents() const {
    std::vector<T*> out;
    for (Component* c : components_)
        if (auto* t = dynamic_cast<T*>(c); t && c->live()) out.push_back(t);
    return out;
}

template <class T> T& GameObject::add() {
    return static_cast<T&>(addByType(engine().types().template ensure<T>()));
}

} // namespace sc
