/*
 * Keeps the score of a delivery yard: onStart sets the totals from the scene index, and
 * onTriggerEnter counts each delivered object once, refreshes the labels and tests for the end.
 * Touching the object named Base fails the level, while meeting both totals succeeds. Both endings
 * open a dialog on the main camera and send selectoffvehicle to the vehicle manager.
 */
#include "level/Failsucess.h"

#include <algorithm>
#include <string>

#include "level/ByName.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiText.h"

namespace sc {

namespace {

struct YardTotals {
    int trucks, drums;
};

// What the yard asks for in each scene of the build; none below index 3.
YardTotals totalsFor(int buildIndex, int trucksBefore) {
    // Tested from the highest index down, so scene 6 and all later ones share the same totals.
    if (buildIndex >= 6) return {2, 8};
    if (buildIndex == 5) return {1, 5};
    if (buildIndex == 4) return {0, 10};
    if (buildIndex == 3) return {0, 4};
    return {trucksBefore, 0};
}

} // namespace

void Failsucess::onStart() {
    totalemen = drumcount = totaldrum = 0;
    checkdrum = checktruck = false;
    // The old totaltruck is passed in before it is overwritten, because scenes below index 3 keep
    // it.
    const YardTotals t = totalsFor(engine().sceneIndex(), totaltruck);
    totaltruck = t.trucks;
    totaldrum = t.drums;
    showCounts();
}

void Failsucess::showCounts() {
    if (UiText* t = trucktext.get()) t->text = std::to_string(totalemen) + "/" + std::to_string(totaltruck);
    if (UiText* t = drumtext.get()) t->text = std::to_string(drumcount) + "/" + std::to_string(totaldrum);
}

bool Failsucess::delivered(GameObject& o) {
    // References to objects that no longer exist are dropped first, so the list holds only live
    // ones.
    std::erase_if(delivered_, [](const Ref<GameObject>& r) { return !r; });
    if (std::any_of(delivered_.begin(), delivered_.end(), [&](const Ref<GameObject>& r) { return r.get() == &o; }))
        return true;
    delivered_.emplace_back(&o);
    return false;
}

void Failsucess::onTriggerEnter(Collider& other) {
    if (over_) return;
    GameObject& o = other.object();
    if (o.name == "Base") {
        isfail();
        return;
    }
    // The name is tested first because delivered also records the object; other objects must not
    // enter the list.
    if (o.name == "Basee" && !delivered(o)) {
        ++totalemen;
        showCounts();
    } else if (o.name == "Cylinder021" && !delivered(o)) {
        ++drumcount;
        showCounts();
    }
    if (engine().sceneIndex() >= 3) {
        // Scene 3 asks for 0 trucks and 4 drums, so checktruck is set by the first trigger and the
        // drums decide. Below index 3 neither flag is set here.
        if (totalemen >= totaltruck) checktruck = true;
        if (drumcount >= totaldrum) checkdrum = true;
    }
    if (checkdrum && checktruck) issucess();
}

void Failsucess::issucess() {
    callNamed(*this, engine().findWithTag("MainCamera"), "PanelsHandler_GGegone", "Dia_Success", "for the deliveries");
    if (GameObject* vm = engine().findWithTag("VManager")) vm->sendMessage("selectoffvehicle");
}

void Failsucess::isfail() {
    // From here on onTriggerEnter returns at its first test, so nothing more is counted after a
    // failure.
    over_ = true;
    callNamed(*this, engine().findWithTag("MainCamera"), "PanelsHandler_GGegone", "Dia_GameOver", "for the base");
    if (GameObject* vm = engine().findWithTag("VManager")) vm->sendMessage("selectoffvehicle");
}

} // namespace sc
