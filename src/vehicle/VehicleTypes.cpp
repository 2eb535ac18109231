/*
 * Fills a TypeRegistry with the names of the vehicle behaviours, pairing strings with pointers to
 * the members they stand for. Control enters at registerVehicleTypes, which adds the follow camera
 * itself and then runs three file-local groups (player controls, damage, free vehicles) and
 * finally registerVehicleEffects. The registry passed in is the one thing these functions share;
 * they keep no state of their own. Values go in through field or enumField, and methods through op
 * or routine. The compiler checks the member pointers but not the strings beside them, so a
 * mistyped string still builds.
 */
#include "vehicle/VehicleTypes.h"

#include "platform/audio/SoundSource.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "vehicle/BoatController.h"
#include "vehicle/CarControllerFree.h"
#include "vehicle/Horn.h"
#include "vehicle/HurdleDetection.h"
#include "vehicle/NitroGear.h"
#include "vehicle/PickUp.h"
#include "vehicle/PlayerControl.h"
#include "vehicle/PlayerHealth.h"
#include "vehicle/PlayerManager.h"
#include "vehicle/SmoothFollow.h"
#include "vehicle/StarBalance.h"
#include "vehicle/VehicleEffects.h"
#include "vehicle/VelocityCollider.h"
#include "vehicle/WaterSurface.h"

namespace sc {

namespace {

// Has internal linkage, so code outside this source file reaches it through registerVehicleTypes.
void registerPlayerControls(TypeRegistry& types) {
    using P = PlayerControl;
    // The strings repeat the members' spelling letter for letter, MoveUpRelase and NitroParticals
    // included. Renaming a member breaks the build here until the pointer follows, while the
    // string can stay as it was for data that already uses it. Note that nitro and Nitro are two
    // members with two entries, told apart by the case of one letter.
    types.type<P>("PlayerControl")
        .field("turnSpeed", &P::turnSpeed)
        .field("maxTurnLean", &P::maxTurnLean)
        .field("maxTilt", &P::maxTilt)
        .field("sensitivity", &P::sensitivity)
        .field("forwardForce", &P::forwardForce)
        .field("normalizedSpeed", &P::normalizedSpeed)
        .field("euler", &P::euler)
        .field("initAccel", &P::initAccel)
        .field("moveup", &P::moveup)
        .field("movedown", &P::movedown)
        .field("nitro", &P::nitro)
        .field("NitroText", &P::NitroText)
        .field("NitroValue", &P::NitroValue)
        .field("Nitro", &P::Nitro)
        .field("NitroParticals", &P::NitroParticals)
        .field("tiltSteering", &P::tiltSteering)
        .op("MoveUpPress", &P::MoveUpPress)
        .op("MoveUpRelase", &P::MoveUpRelase)
        .op("MoveDownPress", &P::MoveDownPress)
        .op("MoveDownRelase", &P::MoveDownRelase)
        .op("NitroPress", &P::NitroPress)
        .op("NitroRelease", &P::NitroRelease)
        .op("_5stars", &P::_5stars)
        .op("_10stars", &P::_10stars)
        .op("_15stars", &P::_15stars);

    // Registered by name alone, with no field, op or routine attached.
    types.type<StarBalance>("StarBalance");
    types.type<NitroGear>("NitroGear").field("control", &NitroGear::control).field("objects", &NitroGear::objects);

    types.type<PlayerManager>("PlayerManager")
        .field("player", &PlayerManager::player)
        .field("bodyMaterials", &PlayerManager::bodyMaterials)
        .field("mat", &PlayerManager::mat);
}

// Groups what changes or reports the player's condition: hits, health, pick-ups, the velocity
// trigger and the horn.
void registerDamage(TypeRegistry& types) {
    using H = HurdleDetection;
    // ResetDelay and GameFinish are passed to routine, while the plain calls such as Hit go to op.
    // A method moved between the two kinds has to change its registration call as well.
    types.type<H>("HurdleDetection")
        .field("health", &H::health)
        .field("maxHealth", &H::maxHealth)
        .field("healthBar", &H::healthBar)
        .field("crashS", &H::crashS)
        .field("theDamage", &H::theDamage)
        .op("Hit", &H::Hit)
        .op("ResetPhysics", &H::ResetPhysics)
        .op("OnRefreshBtn", &H::OnRefreshBtn)
        .op("_25Health", &H::_25Health)
        .op("_50Health", &H::_50Health)
        .op("_75Health", &H::_75Health)
        .op("_1Health", &H::_1Health)
        .routine("ResetDelay", &H::ResetDelay)
        .routine("GameFinish", &H::GameFinish);

    using PH = PlayerHealth;
    // Both this type and HurdleDetection register a maxHealth, but each pointer names its own
    // class's member, so the two values are independent.
    types.type<PH>("PlayerHealth")
        .field("maxHealth", &PH::maxHealth)
        .field("currentHealth", &PH::currentHealth)
        .field("healthProgress", &PH::healthProgress)
        .field("audioSource", &PH::audioSource)
        .field("deathSound", &PH::deathSound)
        .field("particles", &PH::particles)
        .field("explode", &PH::explode)
        .field("playerDead", &PH::playerDead);

    types.type<PickUp>("PickUp")
        .field("countText", &PickUp::countText)
        .field("Explosion", &PickUp::Explosion)
        .field("ExplosionClip", &PickUp::ExplosionClip)
        .field("ups", &PickUp::ups)
        .routine("GoUps", &PickUp::GoUps);

    // Its currentVelocity is a static reference to shared storage, so no pointer to member can be
    // formed for it and the type is registered without fields.
    types.type<VelocityCollider>("VelocityCollider");

    types.type<Horn>("Horn").field("horn", &Horn::horn).field("Pahn", &Horn::Pahn);
}

void registerFreeVehicles(TypeRegistry& types) {
    using C = CarControllerFree;
    // The carType entry also carries a table from text to enumerator, because the member pointer
    // alone gives no names for the values. An enumerator added to CarType needs its own pair here,
    // or this table has no text for it.
    types.type<C>("CarControllerFree")
        .field("Wheel_Collider_Front_Left", &C::Wheel_Collider_Front_Left)
        .field("Wheel_Collider_Front_Right", &C::Wheel_Collider_Front_Right)
        .field("Wheel_Collider_Rear_Left", &C::Wheel_Collider_Rear_Left)
        .field("Wheel_Collider_Rear_Right", &C::Wheel_Collider_Rear_Right)
        .field("Wheel_Mesh_Front_Left", &C::Wheel_Mesh_Front_Left)
        .field("Wheel_Mesh_Front_Right", &C::Wheel_Mesh_Front_Right)
        .field("Wheel_Mesh_Rear_Left", &C::Wheel_Mesh_Rear_Left)
        .field("Wheel_Mesh_Rear_Right", &C::Wheel_Mesh_Rear_Right)
        .field("maxMotorTorque", &C::maxMotorTorque)
        .field("maxSteeringAngle", &C::maxSteeringAngle)
        .field("maxSpeed", &C::maxSpeed)
        .field("brakePower", &C::brakePower)
        .field("CenterOfMass", &C::CenterOfMass)
        .enumField("carType", &C::carType,
                   {{"FrontWheelDrive", CarType::FrontWheelDrive},
                    {"RearWheelDrive", CarType::RearWheelDrive},
                    {"FourWheelDrive", CarType::FourWheelDrive}})
        .field("carSpeed", &C::carSpeed)
        .field("carSpeedConverted", &C::carSpeedConverted)
        .field("motorTorque", &C::motorTorque)
        .field("tireAngle", &C::tireAngle)
        .field("vertical", &C::vertical)
        .field("horizontal", &C::horizontal)
        .field("hBrake", &C::hBrake)
        .field("engineAudioSource", &C::engineAudioSource)
        .field("engineAudioPitch", &C::engineAudioPitch)
        .field("brakeLightLeft", &C::brakeLightLeft)
        .field("brakeLightRight", &C::brakeLightRight)
        .field("brakeColor", &C::brakeColor);

    using B = BoatController;
    // The boat exposes its waterSurface as a field like its numbers, while WaterSurface itself is
    // registered as a separate type just below.
    types.type<B>("BoatController")
        .field("canControl", &B::canControl)
        .field("engineSound", &B::engineSound)
        .field("engineSpume", &B::engineSpume)
        .field("mass", &B::mass)
        .field("motorForce", &B::motorForce)
        .field("rudderSensivity", &B::rudderSensivity)
        .field("angularDrag", &B::angularDrag)
        .field("cogY", &B::cogY)
        .field("volume", &B::volume)
        .field("size", &B::size)
        .field("drag", &B::drag)
        .field("rpmPitch", &B::rpmPitch)
        .field("waterSurface", &B::waterSurface);

    using W = WaterSurface;
    // The wave numbers come in threes: term 1 is made of waveFreq1, waveXMotion1 and waveYMotion1,
    // and so on. They are floats, whereas waterDragFactor is a 32-bit integer, so field has to
    // accept members of different types.
    types.type<W>("WaterSurface")
        .field("waveFreq1", &W::waveFreq1)
        .field("waveFreq2", &W::waveFreq2)
        .field("waveFreq3", &W::waveFreq3)
        .field("waveXMotion1", &W::waveXMotion1)
        .field("waveXMotion2", &W::waveXMotion2)
        .field("waveXMotion3", &W::waveXMotion3)
        .field("waveYMotion1", &W::waveYMotion1)
        .field("waveYMotion2", &W::waveYMotion2)
        .field("waveYMotion3", &W::waveYMotion3)
        .field("waterDragFactor", &W::waterDragFactor);
}

} // namespace

// Includes the effects, so a caller that also runs registerVehicleEffects on the same registry
// registers VehicleEffects twice. Call one or the other.
void registerVehicleTypes(TypeRegistry& types) {
    types.type<SmoothFollow>("SmoothFollow")
        .field("target", &SmoothFollow::target)
        .field("distance", &SmoothFollow::distance)
        .field("height", &SmoothFollow::height)
        .field("heightDamping", &SmoothFollow::heightDamping)
        .field("rotationDamping", &SmoothFollow::rotationDamping)
        .field("X", &SmoothFollow::X);
    registerPlayerControls(types);
    registerDamage(types);
    registerFreeVehicles(types);
    // Defined further down; the declaration in the header is what lets it be called here.
    registerVehicleEffects(types);
}

// Stays outside the unnamed namespace because it is also an entry point of its own.
void registerVehicleEffects(TypeRegistry& types) {
    using E = VehicleEffects;
    types.type<E>("VehicleEffects")
        .field("exhaust", &E::exhaust)
        .field("dust", &E::dust)
        .field("sparks", &E::sparks)
        .field("idleSmoke", &E::idleSmoke)
        .field("throttleSmoke", &E::throttleSmoke)
        .field("dustKmh", &E::dustKmh)
        .field("looseDustKmh", &E::looseDustKmh)
        .field("dustRate", &E::dustRate)
        .field("looseGround", &E::looseGround)
        .field("roadSurfaces", &E::roadSurfaces)
        .field("sparkSpeed", &E::sparkSpeed)
        .field("sparkCount", &E::sparkCount);
}

} // namespace sc
