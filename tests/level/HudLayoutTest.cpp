// The in-level HUD as laid out on the screens the game is played and shown on.
#include <algorithm>

#include "tests/level/LevelTestSupport.h"
#include "audio/Messenger.h"
#include "combat/RadarSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/OpBinding.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiFocusGroup.h"
#include "platform/ui/UiText.h"
#include "props/TriggerEvent.h"

namespace sc::test {
namespace {

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The message log holds a level's briefing, and later every warning its road posts, while the
// raise hint is up: the log's lines stay inside its own box and the hint inside its own, and
// the two boxes never meet, on a phone-sized 720p and 1080p window and on the small pictures of
// the docs.
TEST_F(GamePlayWorld, TheMessageLogAndTheRaiseHintNeverOverlap) {
    TextRenderer fonts(GlRenderer::Settings{}.fontFile);
    ASSERT_EQ(fonts.problem(), "");
    const struct { int w, h; } screens[] = {{1280, 720}, {1920, 1080}, {640, 360}};
    for (int level = 0; level < 8; ++level) {
        loadLevel(level);
        // Out of the briefing by its start button, which also posts the briefing to the log.
        panels().PlayGame();
        for (const OpBinding& b : find("StartButton").get<UiButton>()->onClick) callBinding(engine, b, "test");
        engine.frame();
        GameObject& logObject = find("HUD/MessageLog");
        const auto* logText = logObject.get<UiText>();
        auto* messenger = logObject.get<Messenger>();
        const auto* hint = find("HUD/RaiseHint").get<UiText>();
        ASSERT_TRUE(logText && messenger && hint);
        const auto check = [&](const std::string& what) {
            ASSERT_NE(messenger->userMessagesTxt, "") << what << " in level " << level;
            ASSERT_EQ(logText->text, messenger->userMessagesTxt);
            for (const auto& s : screens) {
                const float scale = UiElement::designScale(s.w, s.h);
                const Rect logBox = UiElement::designToScreen(logText->designRect(), s.w, s.h);
                const Rect hintBox = UiElement::designToScreen(hint->designRect(), s.w, s.h);
                const auto at = " with " + what + " in level " + std::to_string(level) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
                EXPECT_FALSE(overlap(logBox, hintBox)) << "the log and the hint meet" << at;
                const Image lines = fonts.render(logText->text, int(std::lround(float(logText->fontSize) * scale)), int(logBox.width));
                EXPECT_LE(lines.height, logBox.height) << "the log runs out of its box" << at << ": " << lines.height << " > " << logBox.height;
                const Image hinted = fonts.render(hint->text, int(std::lround(float(hint->fontSize) * scale)), int(hintBox.width));
                EXPECT_LE(hinted.height, hintBox.height) << "the hint runs out of its box" << at << ": " << hinted.height << " > " << hintBox.height;
            }
        };
        check("the briefing");
        // The road's warnings come later, once the briefing has gone; all of them at once is
        // more than a player meets.
        messenger->ResetUserMessage();
        engine.forEachObject([&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            if (auto* t = o.get<TriggerEvent>())
                for (const OpBinding& b : t->onEnter)
                    if (b.op == "DisplayMessage") callBinding(engine, b, "test");
        }, false);
        check("the warnings");
    }
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// The radar of the two combat levels keeps a square of its own beside the Cars counter and above
// the FIRE button: it meets none of the HUD's controls (the dialogs aside, which cover the play)
// on a 720p and 1080p window and on the small pictures of the docs.
TEST_F(GamePlayWorld, TheRadarMeetsNoOtherHudControl) {
    const struct { int w, h; } screens[] = {{1280, 720}, {1920, 1080}, {640, 360}};
    const struct { int level; const char* overlay; } combat[] = {{1, "PPL2/Combat/Overlay"}, {3, "PPL4/Combat/Overlay"}};
    for (const auto& s : screens) {
        for (const auto& c : combat) {
            engine.setScreenSize(s.w, s.h);
            loadLevel(c.level);
            panels().PlayGame();
            for (const OpBinding& b : find("StartButton").get<UiButton>()->onClick) callBinding(engine, b, "test");
            engine.frame();
            const auto* radar = find(c.overlay).get<RadarSystem>();
            ASSERT_TRUE(radar);
            const Rect square{radar->inposition.x, radar->inposition.y, radar->Size, radar->Size};
            const auto at = std::string(" in level ") + std::to_string(c.level) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
            EXPECT_GE(square.x, 0.0f) << at;
            EXPECT_GE(square.y, 0.0f) << at;
            EXPECT_LE(square.xMax(), float(s.w)) << at;
            EXPECT_LE(square.yMax(), float(s.h)) << at;
            int controls = 0;
            engine.forEachObject([&](GameObject& o) {
                const auto* e = o.get<UiElement>();
                if (!e || o.path().rfind("HUD/", 0) != 0) return;
                for (const GameObject* up = &o; up; up = up->parent())
                    if (up->get<UiFocusGroup>()) return;
                ++controls;
                EXPECT_FALSE(overlap(square, e->screenRect(engine))) << "the radar meets " << o.path() << at;
            });
            EXPECT_GT(controls, 20) << at;
        }
    }
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

} // namespace
} // namespace sc::test
