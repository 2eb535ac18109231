#pragma once
#include <array>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class GameObject;

// The scene pickers: four buttons that load four named scenes, opened by a stored counter
// (kept within 1..4). The six pickers differ only in their row of `ScenePicker::rows`; each is
// registered under its own name as ScenePickerOf<its row>.
class ScenePicker : public Behaviour {
public:
    struct Row {
        const char* name;
        const char* counter;                 // the stored setting that says how many are open
        bool enablesComponent;               // opening enables the button, else makes it interactable
        std::array<const char*, 4> scenes;   // loaded by buttons 1 to 4
        int backIndex;                       // the build index Back loads
    };
    static const std::array<Row, 6> rows;

    ClipRef buttonSound;
    Ref<GameObject> loading;
    // Its buttons in order; child 0 of each is its lock icon.
    std::vector<Ref<GameObject>> levelsContent;
    int levelOpen = 0;

    void OnBtnLevel1() { pick(0); }
    void OnBtnLevel2() { pick(1); }
    void OnBtnLevel3() { pick(2); }
    void OnBtnLevel4() { pick(3); }
    void OnBtnBack();
    void OnLoading();

    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

    const Row& row() const { return row_; }

protected:
    explicit ScenePicker(const Row& row) : row_(row) {}

private:
    void click();
    void pick(int button);
    const Row& row_;
};

template <size_t N>
class ScenePickerOf : public ScenePicker {
public:
    ScenePickerOf() : ScenePicker(rows[N]) {}
};

} // namespace sc
