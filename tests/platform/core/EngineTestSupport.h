/*
 * Life-cycle callbacks become text lines in a list, so a test can compare the order of events with
 * the one it expects. Registering the type makes its fields, references, operations and a
 * coroutine reachable by name, as scene files and bindings need. The list pointer and the shared
 * count are static, so they carry over from one test to the next unless a test resets them.
 */
#pragma once
// Small behaviours and a scratch asset folder shared by the engine tests.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "tests/support/TempDir.h"

namespace sc::test {

// Records its life-cycle events as "name:event" into a list shared by a test.
class Probe : public Behaviour {
public:
    // Null turns recording off. The list is borrowed, so it must outlive the probes that write to
    // it, including their last "destroyed" line.
    static inline std::vector<std::string>* journal = nullptr;
    std::string label = "probe";
    int counter = 0;
    float speed = 0;
    Ref<GameObject> other;
    std::vector<Ref<GameObject>> others;
    static inline int sharedCount = 0;

    void note(const std::string& what) {
        if (journal) journal->push_back(label + ":" + what);
    }
    void onCreate() override { note("created"); }
    void onEnable() override { note("enabled"); }
    void onStart() override { note("started"); }
    void onUpdate() override { note("update"); }
    void onFixedUpdate() override { note("fixed"); }
    void onLateUpdate() override { note("late"); }
    void onDisable() override { note("disabled"); }
    void onDestroy() override { note("destroyed"); }

    void bump() { ++counter; }
    void add(int n) { counter += n; }

    Routine countFrames() {
        for (;;) {
            co_await waitFrame();
            ++counter;
        }
    }
    Routine afterSeconds(float s) {
        co_await waitSeconds(s);
        note("waited");
    }
    Routine zeroWaits() {
        for (int i = 0; i < 3; ++i) {
            co_await waitSeconds(0);
            ++counter;
        }
    }
    Routine nested() {
        note("outer-begin");
        co_await afterSeconds(0.1f);
        note("outer-end");
    }
    // The first assignment comes before the wait: setTo(5) holds 5 until the routine is resumed,
    // then 6.
    Routine setTo(int n) {
        counter = n;
        co_await waitFrame();
        counter = n + 1;
    }
};

inline void registerProbe(TypeRegistry& types) {
    types.type<Probe>("Probe")
        .field("label", &Probe::label)
        .field("counter", &Probe::counter)
        .field("speed", &Probe::speed)
        .field("other", &Probe::other)
        .field("others", &Probe::others)
        .op("bump", &Probe::bump)
        .op("add", &Probe::add)
        .routine("setTo", &Probe::setTo)
        .shared("sharedCount", &Probe::sharedCount);
}

using ScratchDir = TempDir;

} // namespace sc::test
