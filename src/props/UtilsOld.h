#pragma once

namespace sc {

class Engine;

// Screen helpers for layouts made on the 800 x 480 design screen.
namespace UtilsOld {
float getX(const Engine& e, float value);
float percX(const Engine& e, float value);
float getY(const Engine& e, float value);
float percY(const Engine& e, float value);
// The Escape (device Back) key went down this frame.
bool isBackKeyPressed(Engine& e);
} // namespace UtilsOld

} // namespace sc
