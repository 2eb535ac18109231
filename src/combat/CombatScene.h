#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Resources.h"

namespace sc {

class Camera;
class Component;
class Engine;
class GameObject;
class PanelsHandler_GGegone;

// Small shared steps of the combat behaviours: the objects they reach by name, and the switches
// of cameras and the HUD that a slow-motion shot and a kill both make.

// The dialog controller on the object named "Main Camera", or nullptr.
PanelsHandler_GGegone* mainPanels(Engine& engine);
// The camera on `object` (not its children), or nullptr.
Camera* cameraOn(GameObject* object);
void enableCamera(GameObject* object, bool on);
// Hides or shows the in-level controls through the main camera's dialog controller.
void showHud(Engine& engine, bool on);
// Plays `clip` once on the object's own sound source, if it has a live one.
void playOnce(GameObject& object, const ClipRef& clip);
// A copy of `effect` at `at` without rotation, removed after `seconds` (none for 0).
GameObject* spawnEffect(Engine& engine, const TemplateRef& effect, const Vec3& at, float seconds);
// An error line naming the component's object and type; callers use it when they start, so a
// scene that lacks a part says so once.
void logMissing(const Component& c, const std::string& what);

} // namespace sc
