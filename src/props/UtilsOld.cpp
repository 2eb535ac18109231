/*
 * Scales design coordinates to the real screen, each axis on its own: x = 400 on a screen 1600
 * wide gives 800, and y = 240 on one 960 high gives 480.
 */
#include "props/UtilsOld.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace sc::UtilsOld {

float getX(const Engine& e, float value) { return value / 800 * static_cast<float>(e.screenWidth()); }
// Gives the same result as getX(), as percY() does for getY().
float percX(const Engine& e, float value) { return getX(e, value); }
float getY(const Engine& e, float value) { return value / 480 * static_cast<float>(e.screenHeight()); }
float percY(const Engine& e, float value) { return getY(e, value); }
bool isBackKeyPressed(Engine& e) { return Input::of(e).keyDown("Escape"); }

} // namespace sc::UtilsOld
