#include "platform/app/PlatformTypes.h"

#include "platform/core/Animation.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/core/Animator.h"
#include "platform/render/Camera.h"
#include "platform/core/Engine.h"
#include "platform/ui/GuiSystem.h"
#include "platform/ui/SaveNote.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/core/OpBinding.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/PositionTween.h"
#include "platform/audio/SoundListener.h"
#include "platform/audio/SoundSource.h"
#include "platform/audio/SoundSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiFocusGroup.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace sc {

namespace {

void registerRendering(TypeRegistry& types) {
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

    types.type<Light>("Light")
        .enumField("lightType", &Light::lightType,
                   {{"directional", Light::Type::Directional}, {"point", Light::Type::Point}, {"spot", Light::Type::Spot}})
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("shadows", &Light::shadows);

    types.type<ParticleEmitter>("ParticleEmitter")
        .field("rate", &ParticleEmitter::rate)
        .field("playOnAwake", &ParticleEmitter::playOnAwake)
        .field("color", &ParticleEmitter::color)
        .field("size", &ParticleEmitter::size)
        .field("lifetime", &ParticleEmitter::lifetime)
        .op("Play", &ParticleEmitter::play)
        .op("Stop", &ParticleEmitter::stop);

    types.type<SpriteRenderer>("SpriteRenderer")
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
}

void registerSound(TypeRegistry& types) {
    types.type<SoundSource>("SoundSource")
        .field("clip", &SoundSource::clip)
        .field("volume", &SoundSource::volume)
        .field("pitch", &SoundSource::pitch)
        .field("loop", &SoundSource::loop)
        .field("playOnAwake", &SoundSource::playOnAwake)
        .field("mute", &SoundSource::mute)
        .field("ignoreListenerVolume", &SoundSource::ignoreListenerVolume)
        .op("Play", &SoundSource::play)
        .op("Pause", &SoundSource::pause)
        .op("UnPause", &SoundSource::unPause)
        .op("Stop", &SoundSource::stop);

    types.type<SoundListener>("SoundListener").property("volume", &SoundListener::volume, &SoundListener::setVolume);
}

void registerUi(TypeRegistry& types) {
    // The base first: the elements below take its fields over.
    types.type<UiElement>("UiElement")
        .property("anchorMin", &UiElement::anchorMin, &UiElement::setAnchorMin)
        .property("anchorMax", &UiElement::anchorMax, &UiElement::setAnchorMax)
        .property("pivot", &UiElement::pivot, &UiElement::setPivot)
        .property("anchoredPosition", &UiElement::anchoredPosition, &UiElement::setAnchoredPosition)
        .property("size", &UiElement::size, &UiElement::setSize)
        .field("raycastTarget", &UiElement::raycastTarget);

    types.type<UiImage>("UiImage")
        .inherits<UiElement>()
        .field("color", &UiImage::color)
        .field("sprite", &UiImage::sprite)
        .enumField("imageType", &UiImage::imageType, {{"simple", UiImage::Type::Simple}, {"filled", UiImage::Type::Filled}})
        .enumField("fillMethod", &UiImage::fillMethod,
                   {{"none", UiImage::FillMethod::None},
                    {"horizontal", UiImage::FillMethod::Horizontal},
                    {"vertical", UiImage::FillMethod::Vertical},
                    {"radial360", UiImage::FillMethod::Radial360}})
        .property("fillAmount", &UiImage::fillAmount, &UiImage::setFillAmount);

    using A = UiText::Alignment;
    types.type<UiText>("UiText")
        .inherits<UiElement>()
        .field("text", &UiText::text)
        .field("fontSize", &UiText::fontSize)
        .field("color", &UiText::color)
        .enumField("alignment", &UiText::alignment,
                   {{"upperLeft", A::UpperLeft},
                    {"upperCenter", A::UpperCenter},
                    {"upperRight", A::UpperRight},
                    {"middleLeft", A::MiddleLeft},
                    {"middleCenter", A::MiddleCenter},
                    {"middleRight", A::MiddleRight},
                    {"lowerLeft", A::LowerLeft},
                    {"lowerCenter", A::LowerCenter},
                    {"lowerRight", A::LowerRight}});

    types.type<UiButton>("UiButton")
        .inherits<UiElement>()
        .field("interactable", &UiButton::interactable)
        .field("key", &UiButton::key)
        .field("onPress", &UiButton::onPress)
        .field("onRelease", &UiButton::onRelease)
        .field("onClick", &UiButton::onClick)
        .field("normalColor", &UiButton::normalColor)
        .field("pressedColor", &UiButton::pressedColor)
        .field("disabledColor", &UiButton::disabledColor)
        .field("focusColor", &UiButton::focusColor)
        .field("focused", &UiButton::focused);

    types.type<UiFocusGroup>("UiFocusGroup")
        .field("buttons", &UiFocusGroup::buttons)
        .field("defaultButton", &UiFocusGroup::defaultButton)
        .field("focused", &UiFocusGroup::focused);

    types.type<PositionTween>("PositionTween")
        .field("from", &PositionTween::from)
        .field("to", &PositionTween::to)
        .field("duration", &PositionTween::duration)
        .field("delay", &PositionTween::delay)
        .enumField("style", &PositionTween::style,
                   {{"once", PositionTween::Style::Once},
                    {"loop", PositionTween::Style::Loop},
                    {"pingPong", PositionTween::Style::PingPong}})
        .field("ignoreTimeScale", &PositionTween::ignoreTimeScale)
        .op("Play", &PositionTween::play);
}

void registerAnimation(TypeRegistry& types) {
    types.type<Animation>("Animation")
        .field("clips", &Animation::clips)
        .field("lengths", &Animation::lengths)
        .field("defaultLength", &Animation::defaultLength)
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("loop", &Animation::loop)
        .field("ignoreTimeScale", &Animation::ignoreTimeScale)
        .field("lastPlayed", &Animation::lastPlayed)
        .op("Play", &Animation::play)
        .op("CrossFade", &Animation::crossFade)
        .op("Stop", &Animation::stop);

    types.type<Animator>("Animator")
        .field("currentState", &Animator::currentState)
        .op("Play", &Animator::play)
        .op("SetTrigger", &Animator::setTrigger)
        .op("ResetTrigger", &Animator::resetTrigger);
}

} // namespace

void registerPlatformTypes(TypeRegistry& types) {
    registerRendering(types);
    registerSound(types);
    registerUi(types);
    registerAnimation(types);
    registerPhysicsTypes(types);
}

void addPlatformSystems(Engine& engine) {
    if (!engine.system<SoundSystem>()) engine.addSystem(std::make_unique<SoundSystem>());
    if (!engine.system<UiSystem>()) engine.addSystem(std::make_unique<UiSystem>());
    if (!engine.system<GuiSystem>()) engine.addSystem(std::make_unique<GuiSystem>());
    if (!engine.system<SaveNote>()) engine.addSystem(std::make_unique<SaveNote>());
    addPhysicsSystem(engine);
    AdsSdk::of(engine); // with the logging backend until a real one is installed
}

} // namespace sc
