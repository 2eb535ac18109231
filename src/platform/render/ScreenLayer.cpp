/*
 * Works out the scale of the 2D design screen and keeps the engine's layers in two lists, one per
 * stage, without duplicates inside a list.
 */
#include "platform/render/ScreenLayer.h"

#include <algorithm>

namespace sc {

// 1600 × 720 gives min(2, 1.5) = 1.5; a negative size gives 0.
float designScale(int w, int h) { return std::max(0.0f, std::min(float(w) / kDesignWidth, float(h) / kDesignHeight)); }

ScreenLayers& ScreenLayers::of(Engine& engine) {
    if (ScreenLayers* layers = engine.service<ScreenLayers>()) return *layers;
    return engine.addService(std::make_unique<ScreenLayers>());
}

void ScreenLayers::add(ScreenLayer& layer, Stage stage) {
    auto& list = stage == Stage::OverScene ? overScene_ : overFrame_;
    if (std::find(list.begin(), list.end(), &layer) == list.end()) list.push_back(&layer);
}

} // namespace sc
