#pragma once
#include <filesystem>
#include <string>

namespace sc {

class Engine;
class GameObject;

// Scene and template files (JSON):
//
//   scene:    {"objects": [OBJECT, ...]}
//   template: {"object": OBJECT}
//   OBJECT:   {"name": "Car", "id": "car", "tag": "Player", "active": true,
//              "position": [x, y, z], "rotation": [pitch, heading, roll], "scale": [x, y, z],
//              "template": "TemplateName",            // start from a copy of a template
//              "components": [{"type": "Camera", "enabled": true, "fieldOfView": 60}, ...],
//              "children": [OBJECT, ...],
//              "override": {"Child/Path": {"active": false, "components": [...]}}}
//
// Object references in fields are paths from the scene root ("Main Camera/Panel"), or from the
// template root in a template file ("." is the root itself, "Wheels/FL" a child), or "#id".
// A component entry whose type the object (or its template) already has sets that component's
// fields; otherwise it adds one.
//
// Loading is all or nothing: on any error the objects made so far are dropped and SceneError
// names the file, the object path, the component and the field, and what was expected.

// Loads a scene file into the engine's (empty) scene; life-cycle events run once all is built.
void loadSceneFile(Engine& engine, const std::filesystem::path& file);

// Loads a template file as a prototype kept outside the scene.
GameObject& loadTemplateFile(Engine& engine, const std::filesystem::path& file);

} // namespace sc
