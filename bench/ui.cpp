// The UI kit's cost a frame over a menu-sized screen, without a renderer: the painter only counts
// what it is asked to draw. The menu is 10 panels of 10 rows, each row an image, a button and a
// label under it (310 elements); the world around it has N plain objects, half of them under
// inactive parents, as a level has. Heap allocations are counted (every operator new).
//   DrawMenu/N      the UI layer drawn once, nothing changed since the last draw
//   PressOnMenu/N   the button a pointer press lands on, and the scroll bar behind it if none
//   MenuChange/N    one row shown or hidden before each draw (the lists' rebuild when they have one)
//   GamePlayHud     the packaged gameplay scene's HUD, level 0 driving, drawn once more after each frame
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include <benchmark/benchmark.h>

#include "CountingAllocator.h"
#include "GameSetUp.h"

#include "platform/app/PlatformTypes.h"
#include "platform/app/PlayScript.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace {

using namespace sc;

class CountingPainter final : public ScreenPainter {
public:
    long long shapes = 0;
    int screenWidth() const override { return 1280; }
    int screenHeight() const override { return 720; }
    bool useTexture(const TextureRef&) override { return false; }
    void usePlain() override {}
    void useBuiltin(const std::string&) override {}
    void rect(const Rect&, Vec2, Vec2, Color) override { ++shapes; }
    void quad(const Vec3 (&)[4], Vec2, Vec2, Color) override { ++shapes; }
    void sliced(const Rect&, Color, float) override { ++shapes; }
    void radial(const Rect&, float, Color) override { ++shapes; }
    void text(const Rect&, const std::string&, int, int, int, Color) override { ++shapes; }
};

struct Menu {
    Log log;
    Engine engine{log};
    UiSystem* ui = nullptr;
    GameObject* firstRow = nullptr;

    explicit Menu(int worldObjects) {
        log.setEcho(false);
        installPlatform(engine);
        ui = engine.system<UiSystem>();
        for (int i = 0; i < worldObjects / 10; ++i) {
            GameObject& group = engine.createObject("Group " + std::to_string(i));
            for (int k = 0; k < 9; ++k) engine.createObject("Prop " + std::to_string(k), &group);
            if (i % 2) group.setActive(false);
        }
        GameObject& menu = engine.createObject("Menu");
        UiImage& back = menu.add<UiImage>();
        back.setAnchorMin({0, 0});
        back.setAnchorMax({1, 1});
        back.setSize({0, 0});
        for (int p = 0; p < 10; ++p) {
            GameObject& panel = engine.createObject("Panel " + std::to_string(p), &menu);
            UiImage& frame = panel.add<UiImage>();
            frame.setAnchorMin({p * 0.1f, 0});
            frame.setAnchorMax({p * 0.1f + 0.1f, 1});
            frame.setSize({-4, -4});
            for (int r = 0; r < 10; ++r) {
                GameObject& row = engine.createObject("Row " + std::to_string(r), &panel);
                if (!firstRow) firstRow = &row;
                UiImage& img = row.add<UiImage>();
                img.setAnchorMin({0, 1 - (r + 1) * 0.1f});
                img.setAnchorMax({1, 1 - r * 0.1f});
                img.setSize({-2, -2});
                row.add<UiButton>();
                GameObject& label = engine.createObject("Label", &row);
                UiText& t = label.add<UiText>();
                t.setAnchorMin({0, 0});
                t.setAnchorMax({1, 1});
                t.setSize({0, 0});
                t.text = "Row " + std::to_string(r);
            }
        }
        engine.frame();
    }
};

void report(benchmark::State& state, long long allocsBefore) {
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_call"] = static_cast<double>(allocationsSoFar() - allocsBefore) / n;
}

void BM_DrawMenu(benchmark::State& state) {
    Menu m(static_cast<int>(state.range(0)));
    CountingPainter painter;
    int drawn = m.ui->drawScreen(m.engine, painter); // the first draw may set up its lists
    const long long before = allocationsSoFar();
    for (auto _ : state) drawn = m.ui->drawScreen(m.engine, painter);
    report(state, before);
    state.counters["elements"] = drawn;
}

void BM_PressOnMenu(benchmark::State& state) {
    Menu m(static_cast<int>(state.range(0)));
    const Vec2 pixel{1225, 330}; // a row of the last panel, the last in scene order
    UiButton* hit = m.ui->buttonAt(m.engine, pixel);
    if (!hit) {
        state.SkipWithError("the press hits no button");
        return;
    }
    const long long before = allocationsSoFar();
    for (auto _ : state) benchmark::DoNotOptimize(hit = m.ui->buttonAt(m.engine, pixel));
    report(state, before);
}

void BM_MenuChange(benchmark::State& state) {
    Menu m(static_cast<int>(state.range(0)));
    CountingPainter painter;
    m.ui->drawScreen(m.engine, painter);
    bool shown = true;
    const long long before = allocationsSoFar();
    for (auto _ : state) {
        shown = !shown;
        m.firstRow->setActive(shown);
        benchmark::DoNotOptimize(m.ui->drawScreen(m.engine, painter));
    }
    report(state, before);
}

void BM_GamePlayHud(benchmark::State& state) {
    Log log;
    Engine engine{log};
    setUpAsTheGame(log, engine);
    const std::filesystem::path root = STILTCAR_SOURCE_ASSETS;
    engine.setBuildList(loadBuildList(root / "scenes" / "build-list.json", root));
    PlayScript script(engine, "bench",
                      parsePlayScript("setting int level_number 0\nload GamePlay\nframes 2\nclick PlayButton\n"
                                      "click StartButton\npress Throttle\nframes 120\n",
                                      "bench"));
    while (script.beforeFrame()) engine.frame();
    if (script.failed()) {
        for (const std::string& line : log.lines()) std::fprintf(stderr, "%s\n", line.c_str());
        state.SkipWithError("the gameplay scene did not start");
        return;
    }
    UiSystem* ui = engine.system<UiSystem>();
    CountingPainter painter;
    int drawn = ui->drawScreen(engine, painter);
    const long long before = allocationsSoFar();
    for (auto _ : state) drawn = ui->drawScreen(engine, painter);
    report(state, before);
    state.counters["elements"] = drawn;
}

} // namespace

BENCHMARK(BM_DrawMenu)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PressOnMenu)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuChange)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GamePlayHud)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
