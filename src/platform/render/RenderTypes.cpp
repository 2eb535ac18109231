/*
 * Binds the text names of the render components to their C++ members, one chain of calls per type.
 * Each string is paired with a member pointer, so the two may differ: a member can be renamed in
 * C++ while its string stays. Changing a string breaks the scene files and scripts that use the
 * old one.
 */
#include "platform/render/RenderTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SpriteRenderer.h"

namespace sc {

void registerRenderTypes(TypeRegistry& types) {
    // clearFlags goes by word rather than number, so reordering the C++ enum does not change what
    // a file means; a new enumerator needs its own word here.
    types.type<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("depth", &Camera::depth)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("backgroundColor", &Camera::backgroundColor)
        .enumField("clearFlags", &Camera::clearFlags,
                   {{"sky", Camera::ClearFlags::Sky}, {"solid", Camera::ClearFlags::Solid}});

    types.type<MeshRenderer>("MeshRenderer")
        .field("mesh", &MeshRenderer::mesh)
        .field("materials", &MeshRenderer::materials)
        .field("castShadows", &MeshRenderer::castShadows);

    // The kind of light is registered as lightType, with one word for each of the three kinds
    // listed.
    types.type<Light>("Light")
        .enumField("lightType", &Light::lightType,
                   {{"directional", Light::Type::Directional}, {"point", Light::Type::Point}, {"spot", Light::Type::Spot}})
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("shadows", &Light::shadows);

    // The fields are plain settings; the three ops bind methods instead, and their names start
    // with a capital where the C++ methods do not.
    types.type<ParticleEmitter>("ParticleEmitter")
        .field("rate", &ParticleEmitter::rate)
        .field("playOnAwake", &ParticleEmitter::playOnAwake)
        .field("color", &ParticleEmitter::color)
        .field("size", &ParticleEmitter::size)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("speed", &ParticleEmitter::speed)
        .field("spread", &ParticleEmitter::spread)
        .field("gravity", &ParticleEmitter::gravity)
        .field("startScale", &ParticleEmitter::startScale)
        .field("endScale", &ParticleEmitter::endScale)
        .field("additive", &ParticleEmitter::additive)
        .field("maxParticles", &ParticleEmitter::maxParticles)
        .op("Play", &ParticleEmitter::play)
        .op("Stop", &ParticleEmitter::stop)
        .op("Emit", &ParticleEmitter::emit);

    // listSlot_ is left out on purpose: it is an index into the live list, kept by RenderLists,
    // and means nothing in a file.
    types.type<SpriteRenderer>("SpriteRenderer")
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
}

} // namespace sc
