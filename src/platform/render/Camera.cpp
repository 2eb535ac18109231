/*
 * Turns the object's placement and the lens settings into matrices, and maps between screen pixels
 * and the world. worldToScreenPoint goes through both matrices, while screenPointToRay works from
 * the field of view directly; both take their aspect from aspectOf, so they agree. Enabling a
 * camera enters it in the engine's RenderLists, and disabling takes it out.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/render/RenderLists.h"

namespace sc {

namespace {

float aspectOf(const Engine& engine) {
    return engine.screenHeight() > 0 ? float(engine.screenWidth()) / float(engine.screenHeight()) : 1.0f;
}

} // namespace

Mat4 Camera::viewMatrix() const {
    const Mat4 world = glm::translate(Mat4(1.0f), object().position()) * glm::mat4_cast(object().rotation());
    return glm::inverse(world);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    // Camera space looks along +z, so the left-handed form is the one that fits.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Camera::Ray Camera::screenPointToRay(const Engine& engine, Vec2 pixel) const {
    const float w = float(engine.screenWidth()), h = float(engine.screenHeight());
    // Normalised device coordinates: -1..1, y up.
    const float nx = w > 0 ? pixel.x / w * 2 - 1 : 0;
    // Pixel rows grow downwards, so y is flipped: row 150 of 600 gives 0.5.
    const float ny = h > 0 ? 1 - pixel.y / h * 2 : 0;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const Vec3 local = glm::normalize(Vec3(nx * tanHalf * aspectOf(engine), ny * tanHalf, 1));
    const Quat rot = object().rotation();
    Ray r;
    r.direction = glm::normalize(rot * local);
    // Dividing by local.z puts the start at depth nearClip, which off the axis is farther than
    // nearClip from the camera.
    r.origin = object().position() + r.direction * (nearClip / local.z);
    return r;
}

Vec3 Camera::worldToScreenPoint(const Engine& engine, const Vec3& world) const {
    const Vec4 cam = viewMatrix() * Vec4(world, 1);
    const Vec4 clip = projectionMatrix(aspectOf(engine)) * cam;
    // w equals the depth here, so it is 0 in the camera's own plane; behind it the pixel comes out
    // mirrored, and callers must check z.
    if (clip.w == 0) return {0, 0, cam.z};
    const float w = float(engine.screenWidth()), h = float(engine.screenHeight());
    return {(clip.x / clip.w + 1) * 0.5f * w, (1 - clip.y / clip.w) * 0.5f * h, cam.z};
}

void Camera::onEnable() { RenderLists::of(engine()).add(*this); }

void Camera::onDisable() {
    if (RenderLists* lists = engine().service<RenderLists>()) lists->remove(*this);
}

Camera* mainCamera(Engine& engine) {
    for (GameObject* o : engine.findAllWithTag("MainCamera"))
        for (Camera* c : o->getAll<Camera>())
            if (c->live()) return c;
    return nullptr;
}

} // namespace sc
