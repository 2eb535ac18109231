#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Rect.h"

namespace sc {

// A view of the scene. The renderer draws every enabled camera by depth (lowest first); this
// class keeps the settings and the view geometry, without any device.
//
// Camera space: +x right, +y up, +z forward (the object's own axes). Screen points are pixels
// with the origin at the top left.
class Camera : public Component {
public:
    enum class ClearFlags { Sky, Solid };

    float fieldOfView = 60; // vertical, in degrees
    float depth = 0;
    float nearClip = 0.3f;
    float farClip = 1000;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    ClearFlags clearFlags = ClearFlags::Sky;

    struct Ray {
        Vec3 origin{0};
        Vec3 direction{0, 0, 1}; // unit length
    };

    // World to camera space (scale of the object is ignored).
    Mat4 viewMatrix() const;
    // Camera space to clip space for a screen of that width / height.
    Mat4 projectionMatrix(float aspect) const;
    // The ray from the camera through a screen pixel, starting on the near plane.
    Ray screenPointToRay(const Engine& engine, Vec2 pixel) const;
    // A world point as a screen pixel; z is the distance in front of the camera (negative
    // behind it).
    Vec3 worldToScreenPoint(const Engine& engine, const Vec3& world) const;

    void onEnable() override;
    void onDisable() override;
    unsigned needs() const override { return 0; }
};

// The first live camera, in scene order, on an active object tagged "MainCamera"; nullptr when
// there is none.
Camera* mainCamera(Engine& engine);

} // namespace sc
