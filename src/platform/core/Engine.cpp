/*
 * Runs the game frame by frame and owns the scene: objects, timed sequences, timers and the queues
 * of pending work. A frame sets the clocks, runs the physics steps, starts new components, calls
 * the per-frame handlers, resumes sequences and timers, renders, runs the GUI passes, and only
 * then destroys what was queued and loads a requested scene. State changes reach handlers through
 * refresh, which compares each component's state with its stored flags, while relist keeps the
 * handler lists in step. Handlers may call back into the engine, so many loops here walk copies or
 * indices.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SettingsStore.h"

namespace sc {

namespace {

// Game time is a sum of float frame times; a wait counts as over when it is this close.
constexpr double kTimeSlack = 1e-6;

// The need each handler pass answers, by Engine::Pass.
constexpr unsigned kPassNeeds[] = {Component::NeedsFixedUpdate, Component::NeedsUpdate, Component::NeedsLateUpdate,
                                   Component::NeedsGui};
// relist masks needs() with this, so bits outside the four passes do not count as a change.
constexpr unsigned kAllPasses =
    Component::NeedsFixedUpdate | Component::NeedsUpdate | Component::NeedsLateUpdate | Component::NeedsGui;

} // namespace

// One timed sequence. The record owns the coroutine frames on its stack, and a frame must not be
// destroyed while it executes; running marks that time, so others only set stopped and leave the
// clean-up for later.
struct Engine::RunningRoutine {
    Component* owner = nullptr;
    // Tells whether the owner still exists without touching the raw pointer above.
    std::weak_ptr<const bool> life;
    std::string name;
    std::vector<Routine::Handle> stack; // the innermost nested sequence last
    Routine::Wait wait;
    double deadline = 0;
    std::uint64_t readyFrame = 0;
    bool stopped = false;
    bool running = false;

    void destroyFrames() {
        // From the innermost frame outwards, so a nested sequence goes before the parent that
        // waits for it.
        while (!stack.empty()) {
            stack.back().destroy();
            stack.pop_back();
        }
    }
    ~RunningRoutine() { destroyFrames(); }
};

struct Engine::Timer {
    Component* owner = nullptr;
    std::weak_ptr<const bool> life;
    std::string name;
    double due = 0;
    float period = -1; // < 0: once
    bool cancelled = false;
};

Engine::Engine(Log& log) : Engine(log, Options{}) {}

Engine::Engine(Log& log, Options options)
    : log_(log), rng_(options.seed), screenWidth_(options.screenWidth), screenHeight_(options.screenHeight) {
    time_.fixedDeltaTime = static_cast<float>(options.fixedTimestep);
}

// The scene is cleared here in the body, while all members still exist, because the disable and
// destroy handlers this runs may use the engine.
Engine::~Engine() {
    clearScene();
    routines_.clear();
    timers_.clear();
}

// Without a store set beforehand, the first call makes one that lives in memory. The reference
// dies with the store when setSettings replaces it.
SettingsStore& Engine::settings() {
    if (!settings_) settings_ = SettingsStore::inMemory(log_);
    return *settings_;
}

// The counter is shared by all engines of the process, so a slot number is not given out twice,
// even when several threads ask.
size_t Engine::newServiceSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void Engine::setSettings(std::unique_ptr<SettingsStore> store) { settings_ = std::move(store); }

// The first status wins: quit(2) followed by quit(0) leaves 2.
void Engine::quit(int status) {
    if (!quit_) exitStatus_ = status;
    quit_ = true;
}

// ---- handlers ---------------------------------------------------------------------------

void Engine::handlerFailed(Component& c, const char* what, const char* message) {
    log_.error(c.object().path() + ": " + c.type().name + " " + what + ": " + message);
}

// True means that the type has the operation; it says nothing about how the call went.
bool Engine::callOp(Component& c, std::string_view op, const OpArg& arg) {
    const OpInfo* info = c.type().op(op);
    if (!info) return false;
    guarded(c, info->name.c_str(), [&] { info->call(c, arg); });
    return true;
}

// Refreshes the object's whole component list but not its children. Components already handled are
// left alone because their flags match their state.
void Engine::componentAdded(Component& c) {
    ++additions_;
    refreshOne(c.object());
}

void Engine::refresh(GameObject& root) {
    // Counted even when the refresh itself is skipped, so that cached tag lists are made again.
    ++sceneChanges_;
    if (suspended_ > 0 || !root.inScene()) return;
    refreshOne(root);
    // Handlers run inside may add or remove children, so walk a copy (indices: it may grow).
    const size_t base = refreshObjects_.size();
    // refreshObjects_ is one buffer used as a stack: each level of recursion works on its own
    // range from base to end and cuts the buffer back afterwards.
    for (auto& ch : root.children()) refreshObjects_.push_back(ch.get());
    const size_t end = refreshObjects_.size();
    for (size_t i = base; i < end; ++i) refresh(*refreshObjects_[i]);
    refreshObjects_.resize(base);
}

// Brings each component of one object up to date: created once, then enabled or disabled when
// live() differs from wasLive_. Each flag is set before its handler runs, so a handler that
// triggers another refresh of the same object does not get the same event twice.
void Engine::refreshOne(GameObject& o) {
    if (suspended_ > 0 || !o.inScene()) return;
    const bool active = !o.destroyPending() && o.activeInHierarchy();
    const size_t base = refreshComponents_.size();
    for (auto& c : o.components()) refreshComponents_.push_back(c.get());
    const size_t end = refreshComponents_.size();
    for (size_t i = base; i < end; ++i) {
        Component* c = refreshComponents_[i];
        if (c->destroyPending_) continue;
        if (active && !c->created_) {
            c->created_ = true;
            // Rises with each creation and is the sort key of the pass lists, so it must be set
            // before relist sees the component.
            c->createdAt_ = ++createdCount_;
            components_.push_back(c);
            guarded(*c, "created", [c] { c->onCreate(); });
        }
        if (!c->created_) continue;
        // Worked out after onCreate: a component that switches itself off there gets no onEnable
        // and is not queued for its start.
        const bool live = c->live();
        if (live && !c->wasLive_) {
            c->wasLive_ = true;
            // A component switched off and on again before its start is queued twice; runStarts
            // drops the second entry by its started_ flag.
            if (!c->started_) pendingStart_.push_back(c);
            relist(*c);
            guarded(*c, "enabled", [c] { c->onEnable(); });
        } else if (!live && c->wasLive_) {
            c->wasLive_ = false;
            relist(*c);
            guarded(*c, "disabled", [c] { c->onDisable(); });
        }
        // Deactivation ends timed sequences; disabling alone does not.
        if (!o.activeInHierarchy()) stopRoutines(*c);
    }
    refreshComponents_.resize(base);
}

void Engine::runStarts() {
    // Starting may create components that want starting too: a few rounds, as they come.
    for (int round = 0; round < 8 && !pendingStart_.empty(); ++round) {
        // The swap leaves pendingStart_ free to take what the start handlers add. What is still
        // queued after eight rounds waits for the next call.
        startBatch_.swap(pendingStart_);
        for (Component* c : startBatch_) {
            // One switched off before its start is queued again when it goes live.
            if (c->destroyPending_ || c->started_ || !c->live()) continue;
            // Set before relist, which lists only started components; the component thus gets its
            // first per-frame call after its start.
            c->started_ = true;
            relist(*c);
            guarded(*c, "started", [c] { c->onStart(); });
        }
        startBatch_.clear();
    }
}

// Makes the component's places in the pass lists match its state. It is the only place that
// changes those lists, and listed_ records the result. needs() is asked again only here, so a new
// answer takes effect at the next start, enabling, disabling or destruction.
void Engine::relist(Component& c) {
    const unsigned want = c.started_ && c.wasLive_ && !c.destroyPending_ ? c.needs() & kAllPasses : 0;
    if (want == c.listed_) return;
    // With needs() at 9 (update 1, GUI 8) and listed_ at 0, the component goes into two lists and
    // the other two are skipped. The lists stay sorted by creation: number 5 joining 3 and 7 is
    // put between them.
    for (int p = 0; p < PassCount; ++p) {
        const unsigned bit = kPassNeeds[p];
        if ((want & bit) == (c.listed_ & bit)) continue;
        std::vector<Component*>& list = passLists_[p];
        // Mostly the newest component, so mostly the end of the list.
        auto at = std::lower_bound(list.begin(), list.end(), c.createdAt_,
                                   [](const Component* x, std::uint64_t n) { return x->createdAt_ < n; });
        if (want & bit) list.insert(at, &c);
        else if (at != list.end() && *at == &c) list.erase(at);
    }
    c.listed_ = want;
}

// Calls one handler on the components listed for a pass. It walks a copy, since a handler may
// enable, disable or start others: one added meanwhile waits for the next pass, and one switched
// off meanwhile is skipped by the live() test.
void Engine::runHandlers(Pass pass, void (Component::*handler)(), const char* what) {
    if (passLists_[pass].empty()) return;
    // Each nesting depth has its own buffer, so a pass run from inside a handler does not
    // overwrite the list its caller is walking.
    if (passCopies_.size() <= static_cast<size_t>(passDepth_)) passCopies_.emplace_back();
    std::vector<Component*>& list = passCopies_[static_cast<size_t>(passDepth_)];
    list.assign(passLists_[pass].begin(), passLists_[pass].end());
    ++passDepth_;
    for (Component* c : list)
        if (c->live()) guarded(*c, what, [c, handler] { (c->*handler)(); });
    --passDepth_;
}

// ---- the frame ----------------------------------------------------------------------------

void Engine::frame(double realSeconds) {
    ++time_.frameCount;
    if (settings_) settings_->retryWaitingWrites();
    for (size_t i = 0; i < frameStartHooks_.size(); ++i) frameStartHooks_[i](*this);

    // A driver that holds the game still (0 s) is not overridden by a set frame time.
    const double unscaled = std::clamp(frameTime_ && realSeconds > 0 ? *frameTime_ : realSeconds, 0.0, 1.0 / 3.0);
    // A frame counts as at most a third of a second. After a stall of 2 s, at time scale 1 and a
    // step of 0.02 s, the game advances by 0.333 s and physics by about 16 steps, not 100.
    time_.unscaledDeltaTime = static_cast<float>(unscaled);
    time_.unscaledDeltaSeconds = unscaled;
    time_.deltaTime = static_cast<float>(unscaled * time_.timeScale);
    time_.time += time_.deltaTime;
    time_.unscaledTime += unscaled;

    // The input service comes first among the systems, so every other one sees this frame's input.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->beginFrame(*this);

    // Physics steps: none at time scale 0.
    accumulator_ += time_.deltaTime;
    // The remainder carries over: with steps of 0.02 s, a frame of 0.05 s runs two steps and keeps
    // 0.01 s, so the next such frame runs three. The small slack keeps rounding from putting off a
    // step that is due.
    const double step = time_.fixedDeltaTime;
    for (int n = 0; time_.timeScale > 0 && accumulator_ + 1e-9 >= step && n < 1000; ++n) {
        time_.inFixedStep = true;
        // Done in each step, so that what the previous step created is started before its first
        // physics handler.
        runStarts();
        runHandlers(FixedPass, &Component::onFixedUpdate, "physics step");
        // After the handlers, so what they changed already counts in this step.
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->physicsStep(*this, time_.fixedDeltaTime);
        time_.inFixedStep = false;
        accumulator_ -= step;
    }
    // The slack in the loop test can leave the remainder a trace below zero.
    if (accumulator_ < 0) accumulator_ = 0;

    // Needed again here: a frame may have had no physics step, and the last step may have created
    // components.
    runStarts();
    runHandlers(UpdatePass, &Component::onUpdate, "per frame");
    resumeRoutines();
    runTimers();
    runHandlers(LatePass, &Component::onLateUpdate, "after frame");

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->render(*this);
    // GUI handlers run once for layout, once for repaint and once more for each input event, so
    // two events make four calls in the frame. A handler must look at guiEvent_ to tell them
    // apart.
    guiEvent_ = GuiEvent::Layout;
    runHandlers(GuiPass, &Component::onGui, "GUI");
    guiEvent_ = GuiEvent::Repaint;
    runHandlers(GuiPass, &Component::onGui, "GUI");
    for (int i = 0; i < guiInputEvents_; ++i) {
        guiEvent_ = GuiEvent::Input;
        runHandlers(GuiPass, &Component::onGui, "GUI");
    }
    guiEvent_ = GuiEvent::Layout;
    // By index: a hook may add a system.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame(*this);

    // Last, because destroying and scene loading free objects that the passes above hold by plain
    // pointer.
    endOfFrame();
}

// ---- timed sequences ---------------------------------------------------------------------------

void Engine::startRoutine(Behaviour& owner, Routine r, std::string_view name) {
    if (!r) return;
    if (!owner.object().inScene() || !owner.object().activeInHierarchy() || owner.destroyPending_) {
        log_.error(owner.object().path() + ": " + owner.type().name +
                   ": cannot start a timed sequence on an inactive object");
        return;
    }
    // A finished one's record is used again, with the storage of its name and stack.
    std::unique_ptr<RunningRoutine> rr;
    if (spareRoutines_.empty()) {
        rr = std::make_unique<RunningRoutine>();
    } else {
        rr = std::move(spareRoutines_.back());
        spareRoutines_.pop_back();
        // The stack needs no reset: resumeRoutines emptied it before setting the record aside.
        rr->wait = {};
        rr->deadline = 0;
        rr->readyFrame = 0;
        rr->stopped = rr->running = false;
    }
    rr->owner = &owner;
    rr->life = owner.lifeToken();
    rr->name.assign(name);
    rr->stack.push_back(r.release());
    // Refers to the record on the heap, not to its place in routines_, because the sequence may
    // start others and make that vector move.
    RunningRoutine& ref = *rr;
    routines_.push_back(std::move(rr));
    advance(ref);
}

// Runs a sequence until it waits for something other than a nested sequence, ends, fails or is
// stopped. Only the top of the stack is resumed; its parents stay suspended below it.
void Engine::advance(RunningRoutine& r) {
    while (!r.stopped && !r.stack.empty()) {
        Routine::Handle h = r.stack.back();
        // A parent coming back from a nested sequence still holds the wait for that child, which
        // must not be taken for a new one.
        h.promise().wait = {};
        r.running = true;
        h.resume();
        r.running = false;
        // Stopped from within its own code: the frames stay until resumeRoutines finds the record
        // no longer running.
        if (r.stopped) break;
        // An error in a nested sequence ends the whole stack; it is logged and not passed on to
        // the parent.
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& e) {
                log_.error(r.owner->object().path() + ": " + r.owner->type().name + " timed sequence: " + e.what());
            } catch (...) {
                log_.error(r.owner->object().path() + ": " + r.owner->type().name + " timed sequence failed");
            }
            r.stopped = true;
            break;
        }
        if (h.done()) { // a nested sequence ended: its parent goes on at once
            // A finished coroutine stays suspended at its end here, so its frame has to be freed
            // by hand before the handle is dropped.
            h.destroy();
            r.stack.pop_back();
            continue;
        }
        Routine::Wait w = h.promise().wait;
        // The child starts in the same frame. If it then waits one second, the stack is parent and
        // child, and the record holds the child's wait.
        if (w.kind == WaitKind::Child) {
            r.stack.push_back(w.child);
            continue;
        }
        r.wait = w;
        // Not before the next frame, even for a wait of zero seconds. Without this, a sequence
        // started in an update handler could go on again in the same frame, as resumeRoutines runs
        // right after.
        r.readyFrame = time_.frameCount + 1;
        // Game time, which stands still at time scale 0; the real-time wait below goes on. At time
        // 10, a wait of 0.5 s is over in the first frame that reaches 10.5, give or take the
        // slack.
        if (w.kind == WaitKind::Seconds) r.deadline = time_.time + w.seconds;
        if (w.kind == WaitKind::Realtime) r.deadline = time_.unscaledTime + w.seconds;
        return;
    }
    r.stopped = true;
}

// Advances the sequences whose wait is over, then sorts out the stopped ones. The first loop goes
// by index because a sequence may start others; those are reached too, but readyFrame holds them
// back.
void Engine::resumeRoutines() {
    for (size_t i = 0; i < routines_.size(); ++i) {
        RunningRoutine& r = *routines_[i];
        if (r.stopped) continue;
        // The owner is gone, so its code must not run again.
        if (r.life.expired()) {
            r.stopped = true;
            continue;
        }
        if (time_.frameCount < r.readyFrame) continue;
        bool ready = false;
        switch (r.wait.kind) {
        case WaitKind::Seconds: ready = time_.time + kTimeSlack >= r.deadline; break;
        case WaitKind::Realtime: ready = time_.unscaledTime + kTimeSlack >= r.deadline; break;
        // A wait without a request has nothing to wait for and counts as over.
        case WaitKind::Request: ready = !r.wait.request || r.wait.request->done; break;
        default: ready = true; break;
        }
        if (ready) advance(r);
    }
    // Moves the remaining records forward in their old order and puts stopped ones aside for
    // reuse. The resize then drops the empty pointers left at the end.
    size_t kept = 0;
    for (size_t i = 0; i < routines_.size(); ++i) {
        std::unique_ptr<RunningRoutine>& r = routines_[i];
        if (r->stopped && !r->running) {
            r->destroyFrames();
            r->owner = nullptr;
            r->life.reset();
            r->wait = {};
            spareRoutines_.push_back(std::move(r));
        } else {
            if (kept != i) routines_[kept] = std::move(r);
            ++kept;
        }
    }
    routines_.resize(kept);
}

// An empty name stops all sequences of the owner. A sequence that stops itself is only marked,
// since its frame is still executing; the others lose their frames at once, which runs the
// destructors of their locals.
void Engine::stopRoutines(const Component& owner, std::string_view name) {
    for (auto& r : routines_) {
        if (r->owner != &owner || r->stopped || (!name.empty() && r->name != name)) continue;
        r->stopped = true;
        if (!r->running) r->destroyFrames();
    }
}

// Stopped records may stay in the list until the next clean-up, so they are left out of the count.
int Engine::runningRoutines() const {
    return static_cast<int>(std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return !r->stopped; }));
}

// The name is checked now, so a wrong one is logged where it is set and not when it falls due. A
// negative delay counts as zero. Timers run after the update handlers, so one with zero delay set
// there fires in the same frame.
void Engine::addTimer(Behaviour& owner, std::string_view name, float delay, float period) {
    if (!owner.type().op(name)) {
        log_.error(owner.object().path() + ": " + owner.type().name + " has no operation \"" + std::string(name) +
                   "\" to call");
        return;
    }
    std::unique_ptr<Timer> t;
    if (spareTimers_.empty()) {
        t = std::make_unique<Timer>();
    } else {
        t = std::move(spareTimers_.back());
        spareTimers_.pop_back();
        t->cancelled = false;
    }
    t->owner = &owner;
    t->life = owner.lifeToken();
    t->name.assign(name);
    t->due = time_.time + std::max(0.0f, delay);
    t->period = period;
    timers_.push_back(std::move(t));
}

// Only marks them; runTimers removes them later, which keeps its walk valid when an operation
// cancels timers.
void Engine::cancelTimers(const Component& owner, std::string_view name) {
    for (auto& t : timers_)
        if (t->owner == &owner && (name.empty() || t->name == name)) t->cancelled = true;
}

bool Engine::hasTimer(const Component& owner, std::string_view name) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](auto& t) {
        return t->owner == &owner && !t->cancelled && (name.empty() || t->name == name);
    });
}

// Fires due timers, a repeating one as often as it fell due: with due 1.0 and period 0.1, time
// 1.25 makes three calls and leaves the next at 1.3. The conditions are tested before each call,
// so an operation that cancels its own timer ends the catching up.
void Engine::runTimers() {
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer* t = timers_[i].get();
        for (int n = 0; n < 1000 && !t->cancelled && !t->life.expired() && time_.time + kTimeSlack >= t->due; ++n) {
            // Marked before the call, so that inside it hasTimer no longer reports this timer and
            // the operation can set a new one. The least period of a millisecond keeps a period of
            // zero from staying due forever.
            if (t->period < 0) t->cancelled = true;
            else t->due += std::max(t->period, 1e-3f);
            firingTimer_.assign(t->name); // the call may add timers and move this list
            callOp(*t->owner, firingTimer_);
            t = timers_[i].get();
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < timers_.size(); ++i) {
        std::unique_ptr<Timer>& t = timers_[i];
        if (t->cancelled || t->life.expired()) {
            t->owner = nullptr;
            t->life.reset();
            spareTimers_.push_back(std::move(t));
        } else {
            if (kept != i) timers_[kept] = std::move(t);
            ++kept;
        }
    }
    timers_.resize(kept);
}

// ---- objects -----------------------------------------------------------------------------------

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    auto o = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *o;
    ++sceneChanges_;
    ++additions_;
    ref.parent_ = parent;
    ref.inScene_ = parent ? parent->inScene_ : true;
    (parent ? parent->children_ : roots_).push_back(std::move(o));
    return ref;
}

// Prototypes are kept apart from the roots, so the searches below do not find them and clearScene
// leaves them in place.
GameObject& Engine::createPrototype(std::string name) {
    auto o = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *o;
    prototypes_.push_back(std::move(o));
    return ref;
}

// Searches depth first, and the path may begin at any level: "Arm/Hand" finds a Hand below any
// Arm. When an Arm lacks that child, the search goes on inside it and then beside it. Leaving out
// inactive objects cuts off their whole branch.
GameObject* Engine::findIn(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view path,
                           bool includeInactive) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (auto& o : list) {
        if (o->destroyPending_ || (!includeInactive && !o->activeSelf())) continue;
        if (o->name == first) {
            if (rest.empty()) return o.get();
            GameObject* c = o->findChild(rest);
            if (c && (includeInactive || c->activeInHierarchy())) return c;
        }
        if (GameObject* f = findIn(o->children_, path, includeInactive)) return f;
    }
    return nullptr;
}

GameObject* Engine::find(std::string_view nameOrPath) const {
    // A leading slash ties the first name to the scene roots; a path without one may begin
    // anywhere.
    if (nameOrPath.starts_with('/')) { // a path from the scene root
        nameOrPath.remove_prefix(1);
        const size_t slash = nameOrPath.find('/');
        for (auto& o : roots_)
            if (o->activeSelf() && !o->destroyPending_ && o->name == nameOrPath.substr(0, slash)) {
                GameObject* c = slash == std::string_view::npos ? o.get() : o->findChild(nameOrPath.substr(slash + 1));
                if (c && c->activeInHierarchy()) return c;
            }
        return nullptr;
    }
    return findIn(roots_, nameOrPath, false);
}

GameObject* Engine::findAny(std::string_view nameOrPath) const {
    // The slash is only dropped here, so the path may still match below the roots.
    if (nameOrPath.starts_with('/')) nameOrPath.remove_prefix(1);
    return findIn(roots_, nameOrPath, true);
}

GameObject* Engine::findByTag(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view tag) const {
    for (auto& o : list) {
        if (o->destroyPending_ || !o->activeSelf()) continue;
        if (o->tag == tag) return o.get();
        if (GameObject* f = findByTag(o->children_, tag)) return f;
    }
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const { return findByTag(roots_, tag); }

// Keeps one list per tag and fills it again only when sceneChanges_ has moved on since. The list
// holds plain pointers and is reused, so callers should not keep it across changes to the scene.
const std::vector<GameObject*>& Engine::activeWithTag(std::string_view tag) {
    auto it = std::find_if(tagLists_.begin(), tagLists_.end(), [&](const TagList& l) { return l.tag == tag; });
    if (it == tagLists_.end()) {
        tagLists_.push_back({std::string(tag), 0, {}});
        it = tagLists_.end() - 1;
        // Any value other than the current count forces the first filling below.
        it->madeAt = sceneChanges_ + 1; // never made yet
    }
    if (it->madeAt != sceneChanges_) {
        it->objects.clear();
        forEachObject([&](GameObject& o) {
            if (o.tag == tag) it->objects.push_back(&o);
        }, false);
        it->madeAt = sceneChanges_;
    }
    return it->objects;
}

// Walks the scene at each call but gives the caller a list of its own, which later calls do not
// change.
std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject& o) {
        if (o.tag == tag) out.push_back(&o);
    }, false);
    return out;
}

// Visits parents before their children. The function must not add or remove objects, because the
// walk goes over the actual child lists.
void Engine::forEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    std::function<void(const std::vector<std::unique_ptr<GameObject>>&)> walk =
        [&](const std::vector<std::unique_ptr<GameObject>>& list) {
            for (auto& o : list) {
                if (o->destroyPending_ || (!includeInactive && !o->activeSelf())) continue;
                fn(*o);
                walk(o->children_);
            }
        };
    walk(roots_);
}

// First half of copying: makes the objects and components and records which copy belongs to which
// original. Field values wait until the whole tree exists, since a field may refer to an object
// that is copied later.
GameObject& Engine::cloneTree(const GameObject& src, GameObject* parent, Remap& map,
                              std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject& o = createObject(src.name, parent);
    o.tag = src.tag;
    o.active_ = src.active_;
    o.localPosition_ = src.localPosition_;
    o.localRotation_ = src.localRotation_;
    o.localScale_ = src.localScale_;
    map.objects[&src] = &o;
    for (auto& c : src.components()) {
        // Types without a make function cannot be copied, so such components are missing from the
        // copy.
        if (c->destroyPending_ || !c->type().make) continue;
        auto copy = c->type().make();
        copy->enabled_ = c->enabled_;
        Component* raw = copy.get();
        o.attach(std::move(copy), c->type());
        map.components[c.get()] = raw;
        pairs.emplace_back(c.get(), raw);
    }
    for (auto& ch : src.children())
        if (!ch->destroyPending_) cloneTree(*ch, &o, map, pairs);
    return o;
}

GameObject& Engine::instantiate(const GameObject& original, GameObject* parent) {
    return instantiate(original, original.localPosition_, original.localRotation_, parent);
}

// The order matters: build the tree, place it, copy the fields, then refresh, so the handlers that
// refresh runs find the placement and values set. The map lets a field's copy function find the
// counterpart of an original inside the tree.
GameObject& Engine::instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                                GameObject* parent) {
    Remap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject& copy = cloneTree(original, parent, map, pairs);
    copy.setPosition(position);
    copy.setRotation(rotation);
    for (auto& [from, to] : pairs)
        for (auto& f : from->type().fields) f.copy(*from, *to, map);
    refresh(copy);
    return copy;
}

GameObject& Engine::instantiate(const TemplateRef& t, const Vec3& position, const Quat& rotation, GameObject* parent) {
    if (!t.root) throw MissingReference("instantiate: the template " + (t.name.empty() ? "reference" : "\"" + t.name + "\"") + " is empty");
    return instantiate(*t.root, position, rotation, parent);
}

// Loads a template from its file at the first request and then returns the same root from the
// cache. The name becomes a file name, hence the refusal of separators and dot names.
TemplateRef Engine::templateNamed(const std::string& name) {
    if (auto it = templates_.find(name); it != templates_.end()) return {name, it->second};
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
        throw SceneError("template \"" + name + "\": not a template name");
    // Names being loaded form a stack: if A needs B and B needs A, the second request for A is
    // found here instead of recursing without end.
    if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), name) != loadingTemplates_.end())
        throw SceneError("template \"" + name + "\" contains itself");
    loadingTemplates_.push_back(name);
    try {
        GameObject& root = loadTemplateFile(*this, assetRoot_ / "templates" / (name + ".json"));
        loadingTemplates_.pop_back();
        templates_[name] = &root;
        return {name, &root};
    } catch (...) {
        // Also taken off after a failure, or a later attempt would be reported as containing
        // itself.
        loadingTemplates_.pop_back();
        throw;
    }
}

// Only queues the object, which stays in use until endOfFrame. The delay counts game time, so it
// does not run down at time scale 0.
void Engine::destroy(GameObject* object, float delay) {
    if (!object || object->destroyPending_) return;
    if (!object->inScene_) {
        log_.error("cannot destroy the template object " + object->name);
        return;
    }
    if (delay > 0) delayedObjects_.emplace_back(object, time_.time + delay);
    else pendingDestroy_.emplace_back(object);
}

void Engine::destroy(Component* component, float delay) {
    if (!component || component->destroyPending_) return;
    if (delay > 0) delayedComponents_.emplace_back(component, time_.time + delay);
    else pendingComponentDestroy_.emplace_back(component);
}

// Runs the disable and destroy handlers for a whole tree, parents first, and collects the
// components. It frees nothing, so the pointers in dying stay good until the caller has passed
// them to forget.
void Engine::teardown(GameObject& o, std::vector<Component*>& dying) {
    ++sceneChanges_;
    o.destroyPending_ = true;
    for (auto& c : o.components()) {
        Component* p = c.get();
        if (p->destroyPending_) continue;
        // Set before the handlers run: it makes live() false, keeps refreshOne from waking the
        // component again and lets relist take it off the pass lists.
        p->destroyPending_ = true;
        relist(*p);
        if (p->wasLive_) {
            p->wasLive_ = false;
            guarded(*p, "disabled", [p] { p->onDisable(); });
        }
        // A component that never got onCreate gets no onDestroy either.
        if (p->created_) guarded(*p, "destroyed", [p] { p->onDestroy(); });
        stopRoutines(*p);
        cancelTimers(*p);
        dying.push_back(p);
    }
    // Copied first, because handlers may change the list of children.
    std::vector<GameObject*> kids;
    for (auto& ch : o.children()) kids.push_back(ch.get());
    for (GameObject* ch : kids) teardown(*ch, dying);
}

// Removes dying components from the engine's lists and must run before their memory is freed. The
// pass lists are missing here because relist has already dealt with them.
void Engine::forget(const std::vector<Component*>& dying) {
    if (dying.empty()) return;
    const std::unordered_set<const Component*> set(dying.begin(), dying.end());
    auto gone = [&](Component* c) { return set.count(c) != 0; };
    std::erase_if(components_, gone);
    std::erase_if(pendingStart_, gone);
    // A running sequence is kept, as its frame is still executing; it is already marked stopped
    // and is cleaned up later.
    std::erase_if(routines_, [&](auto& r) { return set.count(r->owner) && !r->running; });
    std::erase_if(timers_, [&](auto& t) { return set.count(t->owner) != 0; });
}

// Stores the object's index in moved_ so that it can be taken out without a search. The object
// must not be listed already, or its older entry would be lost track of.
void Engine::noteMoved(GameObject& o) {
    if (!trackMoves_) return;
    o.movedSlot_ = static_cast<int>(moved_.size());
    moved_.push_back(&o);
}

// Fills the gap with the last entry: taking A out of A, B, C leaves C, B, and C's slot becomes 0.
// A slot of -1 turns into a huge index and fails the range test.
void Engine::forgetMoved(GameObject& o) {
    const auto slot = static_cast<size_t>(o.movedSlot_);
    o.movedSlot_ = -1;
    if (slot >= moved_.size() || moved_[slot] != &o) return;
    moved_[slot] = moved_.back();
    moved_.pop_back();
    if (slot < moved_.size()) moved_[slot]->movedSlot_ = static_cast<int>(slot);
}

// Marks the object and its ancestors, whose placement also affects it. The climb stops at the
// first one marked, which relies on everything above a watched object being watched too.
void Engine::watchPlacement(GameObject& o) {
    for (GameObject* p = &o; p && !p->placementWatched_; p = p->parent_) p->placementWatched_ = true;
}

void Engine::unlistMove(GameObject& o) {
    if (o.movedSlot_ >= 0) forgetMoved(o);
}

void Engine::takeMovedObjects(std::vector<GameObject*>& into) {
    into.clear();
    // The swap hands the list over and keeps the caller's old storage for the next one. Resetting
    // the slots lets these objects be listed again.
    into.swap(moved_);
    for (GameObject* o : into) o->movedSlot_ = -1;
}

void Engine::destroyNow(GameObject& o) {
    ++destructions_;
    std::vector<Component*> dying;
    teardown(o, dying);
    auto& list = o.parent_ ? o.parent_->children_ : roots_;
    // Looked up only after teardown, as handlers may have changed the list. The object is then
    // held by doomed until forget has run, and freed last.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &o; });
    std::unique_ptr<GameObject> doomed;
    if (it != list.end()) {
        doomed = std::move(*it);
        list.erase(it);
    }
    forget(dying);
    doomed.reset();
}

// Does for a single component what destroyNow does for a tree. The erase at the end frees it, so
// the reference is invalid on return.
void Engine::destroyComponentNow(Component& c) {
    if (c.destroyPending_) return;
    ++destructions_;
    c.destroyPending_ = true;
    relist(c);
    if (c.wasLive_) {
        c.wasLive_ = false;
        guarded(c, "disabled", [&c] { c.onDisable(); });
    }
    if (c.created_) guarded(c, "destroyed", [&c] { c.onDestroy(); });
    stopRoutines(c);
    cancelTimers(c);
    forget({&c});
    auto& list = c.object().components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void Engine::endOfFrame() {
    // Moves what has fallen due into the queues for this frame; entries with an empty reference
    // are dropped below.
    for (auto& [ref, due] : delayedObjects_)
        if (ref && time_.time + kTimeSlack >= due) {
            pendingDestroy_.push_back(ref);
            ref.reset();
        }
    std::erase_if(delayedObjects_, [](auto& e) { return !e.first; });
    for (auto& [ref, due] : delayedComponents_)
        if (ref && time_.time + kTimeSlack >= due) {
            pendingComponentDestroy_.push_back(ref);
            ref.reset();
        }
    std::erase_if(delayedComponents_, [](auto& e) { return !e.first; });

    // Destroy handlers may destroy more; those go in this frame too.
    for (int round = 0; round < 100 && (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()); ++round) {
        // The queues are emptied before any handler runs, so what handlers destroy lands in the
        // next round. After 100 rounds the rest waits for the next frame.
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& c : comps)
            if (c) destroyComponentNow(*c);
        for (auto& o : objs)
            if (o && !o->destroyPending_) destroyNow(*o);
    }

    if (pendingScene_ >= 0) {
        const int index = pendingScene_;
        // Cleared before loading, so a scene requested by a handler during the load is kept for
        // the next frame.
        pendingScene_ = -1;
        try {
            loadSceneNow(index);
        } catch (const std::exception& e) {
            log_.error(e.what());
            quit(2);
        }
    }
}

// ---- scenes --------------------------------------------------------------------------------

int Engine::sceneIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string Engine::sceneName() const {
    return sceneIndex_ >= 0 && sceneIndex_ < sceneCount() ? buildList_[static_cast<size_t>(sceneIndex_)].name : "";
}

// Only records the request; the load happens at the end of the frame, and the last valid request
// wins. A wrong index is logged and leaves the current scene running.
void Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log_.error("no scene with build index " + std::to_string(buildIndex) + " (the build has " +
                   std::to_string(sceneCount()) + ")");
        return;
    }
    pendingScene_ = buildIndex;
}

void Engine::loadScene(std::string_view name) {
    const int i = sceneIndexOf(name);
    if (i < 0) {
        log_.error("no scene named \"" + std::string(name) + "\" in the build");
        return;
    }
    pendingScene_ = i;
}

void Engine::loadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount())
        throw SceneError("no scene with build index " + std::to_string(buildIndex) + " (the build has " +
                         std::to_string(sceneCount()) + ")");
    // Before sceneIndex_ changes, so that handlers run by the clearing still see the old scene's
    // name.
    clearScene();
    sceneIndex_ = buildIndex;
    const SceneEntry& e = buildList_[static_cast<size_t>(buildIndex)];
    log_.write("loading scene " + std::to_string(buildIndex) + " \"" + e.name + "\"");
    loadSceneFile(*this, assetRoot_ / e.file);
}

void Engine::clearScene() {
    pendingDestroy_.clear();
    pendingComponentDestroy_.clear();
    delayedObjects_.clear();
    delayedComponents_.clear();
    // Every object first hears it goes, then all are forgotten at once: one pass over the
    // engine's lists, however many objects there are. Handlers may make new ones; they go too.
    while (!roots_.empty()) {
        ++destructions_;
        std::vector<Component*> dying;
        // By index, so that roots added by handlers during the walk are reached as well.
        for (size_t i = 0; i < roots_.size(); ++i)
            if (!roots_[i]->destroyPending_) teardown(*roots_[i], dying);
        forget(dying);
        std::vector<std::unique_ptr<GameObject>> doomed;
        doomed.swap(roots_);
        doomed.clear();
    }
    // Time left over from the old scene must not cause physics steps in the new one.
    accumulator_ = 0;
}

// ---- random ----------------------------------------------------------------------------------

float Engine::random01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_); }

// An empty or reversed range gives lo without drawing a number. From 2 to 6, a draw of 0.25 gives
// 3.
float Engine::randomRange(float lo, float hi) { return hi <= lo ? lo : lo + (hi - lo) * random01(); }

// The upper bound is left out: 0 and 3 give 0, 1 or 2. With at most one possible value, lo is
// returned and the generator does not advance.
int Engine::randomRange(int lo, int hiExclusive) {
    if (hiExclusive <= lo + 1) return lo;
    return std::uniform_int_distribution<int>(lo, hiExclusive - 1)(rng_);
}

} // namespace sc
