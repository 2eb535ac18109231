// The cost of one headless frame of a busy scene: 1,000 objects with a per-frame behaviour and
// 100 timed sequences waiting and resuming.
#include <benchmark/benchmark.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"

namespace {

class Spinner : public sc::Behaviour {
public:
    float speed = 90;
    void onUpdate() override { object().rotate({0, speed * deltaTime(), 0}); }
    unsigned needs() const override { return NeedsUpdate; }
};

class Pulser : public sc::Behaviour {
public:
    int beats = 0;
    sc::Routine pulse() {
        for (;;) {
            co_await sc::waitSeconds(0.05);
            ++beats;
            co_await sc::waitFrame();
        }
    }
    unsigned needs() const override { return 0; }
};

void BM_HeadlessFrame(benchmark::State& state) {
    sc::Log log;
    log.setEcho(false);
    sc::Engine engine(log);
    engine.types().type<Spinner>("Spinner").field("speed", &Spinner::speed);
    engine.types().type<Pulser>("Pulser");
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        sc::GameObject& o = engine.createObject("Spinner " + std::to_string(i));
        o.setLocalPosition({float(i % 40), 0, float(i / 40)});
        o.add<Spinner>();
    }
    for (int i = 0; i < 100; ++i) {
        auto& p = engine.createObject("Pulser " + std::to_string(i)).add<Pulser>();
        p.startRoutine(p.pulse());
    }
    engine.frame();
    for (auto _ : state) engine.frame();
    state.counters["routines"] = engine.runningRoutines();
}

} // namespace

BENCHMARK(BM_HeadlessFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
