/*
 * Works once, at start: reads the stored colour index, puts the matching material into the first
 * slot of the body mesh's list, and hands that list to the body and five other parts found by
 * child index.
 */
#include "vehicle/PlayerManager.h"

#include <initializer_list>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/render/MeshRenderer.h"
#include "shell/StoredSettings.h"

namespace sc {

namespace {

// The part of `root` reached by child indices, or nullptr when the model has no such part.
GameObject* part(GameObject* root, std::initializer_list<size_t> path) {
    for (size_t i : path) {
        if (!root || i >= root->childCount()) return nullptr;
        root = root->child(i);
    }
    return root;
}

} // namespace

void PlayerManager::onStart() {
    const int selected = engine().settings().getInt(StoredSettings::SelectedHorse);
    // An index outside 0..2 leaves the model's paint as it is, with no error logged.
    if (selected < 0 || selected > 2) return;
    GameObject* model = player.get();
    MeshRenderer* body = part(model, {0, 5}) ? part(model, {0, 5})->get<MeshRenderer>() : nullptr;
    if (!body || static_cast<size_t>(selected) >= bodyMaterials.size()) {
        engine().log().error("PlayerManager on " + object().path() +
                             ": needs a player with a mesh at child 0/5 and a body material for colour " +
                             std::to_string(selected) + "; the model keeps its paint");
        return;
    }
    // Starting from the body's own list keeps its other slots; only slot 0 takes the new colour.
    mat = body->materials;
    if (mat.empty()) mat.resize(1);
    mat[0] = bodyMaterials[static_cast<size_t>(selected)];
    // Each part's whole list is replaced, and a part that is missing or has no renderer is
    // skipped.
    for (auto path : {std::initializer_list<size_t>{0, 5}, {0, 6}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}})
        if (GameObject* p = part(model, path))
            if (auto* r = p->get<MeshRenderer>()) r->materials = mat;
}

} // namespace sc
