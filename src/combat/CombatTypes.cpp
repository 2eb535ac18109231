/*
 * Enters the combat behaviours in the TypeRegistry, pairing text names with C++ types, member
 * pointers and methods. Outside code calls registerCombatTypes, which hands the one registry to
 * four helpers in turn. Each chain opens with type<T>(name), and the fields, ops and routines that
 * follow belong to that type. The names are plain strings that the compiler cannot compare with
 * the members beside them, so renaming a member leaves its registered text as it was.
 */
#include "combat/CombatTypes.h"

#include "combat/AnimationScene.h"
#include "combat/AimZoom.h"
#include "combat/BigMussileFire.h"
#include "combat/Boom.h"
#include "combat/BulletFire.h"
#include "combat/CannonController.h"
#include "combat/CombatGear.h"
#include "combat/DestroyController.h"
#include "combat/DestroyObject.h"
#include "combat/DrumCollider.h"
#include "combat/EnemyConterShooting.h"
#include "combat/EnemyController.h"
#include "combat/Enemyreach.h"
#include "combat/FireCollider.h"
#include "combat/FireTry.h"
#include "combat/Fires.h"
#include "combat/GunController.h"
#include "combat/HeliEnemyAI.h"
#include "combat/Indicator.h"
#include "combat/LaunchForward.h"
#include "combat/Lookat.h"
#include "combat/MoveTowards.h"
#include "combat/RadarSystem.h"
#include "combat/SlowMotionMissile.h"
#include "combat/TargetPod.h"
#include "combat/TurretController.h"
#include "audio/SoundFX.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace sc {

namespace {

// Texts such as bulletPrefab and FireAudio recur in several chains; each is tied to the class
// whose member pointer stands beside it. The short aliases only shorten those pointers and never
// reach the registry.
void registerWeapons(TypeRegistry& types) {
    using B = BulletFire;
    // The text AssignActionCamera is also written in DestroyController::Strike, which sends it as
    // a message to the player's BulletFirePoint together with a camera reference, so both
    // spellings have to change together.
    types.type<B>("BulletFire")
        .field("bulletPrefab", &B::bulletPrefab)
        .field("missilePrefab", &B::missilePrefab)
        .field("secondbullet", &B::secondbullet)
        .field("thirdbullet", &B::thirdbullet)
        .field("FireAudio", &B::FireAudio)
        .field("bulletSound", &B::bulletSound)
        .field("speed", &B::speed)
        .field("zoomCamera", &B::zoomCamera)
        .field("zoomCamera2", &B::zoomCamera2)
        .field("hitReference", &B::hitReference)
        .field("MainCamera", &B::MainCamera)
        .field("tankActionCamera", &B::tankActionCamera)
        .field("canAttack", &B::canAttack)
        .field("nextAttack", &B::nextAttack)
        .field("attackRate", &B::attackRate)
        .field("firstbullef", &B::firstbullef)
        .op("Fire1", &B::Fire1)
        .op("Fire2", &B::Fire2)
        .op("AssignActionCamera", &B::AssignActionCamera)
        .routine("TimeNormilization", &B::TimeNormilization);

    types.type<SlowMotionMissile>("SlowMotionMissile").field("zoomCamera", &SlowMotionMissile::zoomCamera);

    // rocketNo holds the shots left, and Fire lowers it before testing it. From 100, the hundredth
    // call leaves 0 and still launches; the next reaches -1 and only logs. Fire is an op here and
    // is also called directly by onUpdate on a Space press.
    types.type<FireTry>("FireTry")
        .field("bulletPrefab", &FireTry::bulletPrefab)
        .field("attackSpeed", &FireTry::attackSpeed)
        .field("FireAudio", &FireTry::FireAudio)
        .field("rocketNo", &FireTry::rocketNo)
        .field("RocketNoText", &FireTry::RocketNoText)
        .op("Fire", &FireTry::Fire);

    types.type<BigMussileFire>("BigMussileFire")
        .field("BigMissilePrefab", &BigMussileFire::BigMissilePrefab)
        .field("attackSpeed", &BigMussileFire::attackSpeed)
        .field("FireAudio", &BigMussileFire::FireAudio)
        .field("BigMisleno", &BigMussileFire::BigMisleno)
        .field("BulletNoText", &BigMussileFire::BulletNoText)
        .op("Fire", &BigMussileFire::Fire);

    types.type<AimZoom>("AimZoom")
        .field("view", &AimZoom::view)
        .field("wideFieldOfView", &AimZoom::wideFieldOfView)
        .field("narrowFieldOfView", &AimZoom::narrowFieldOfView)
        .op("Zoom", &AimZoom::Zoom);

    using C = CannonController;
    types.type<C>("CannonController")
        .field("Bullet", &C::Bullet)
        .field("turret", &C::turret)
        .field("bulletSpawnPoint", &C::bulletSpawnPoint)
        .field("target", &C::target)
        .field("fire", &C::fire)
        .field("turretRotSpeed", &C::turretRotSpeed)
        .field("shootRate", &C::shootRate)
        .field("elapsedTime", &C::elapsedTime)
        .field("soundFx", &C::soundFx);

    using T = TurretController;
    types.type<T>("TurretController")
        .field("rocket", &T::rocket)
        .field("rocketSpawn", &T::rocketSpawn)
        .field("rocketSpeed", &T::rocketSpeed)
        .field("delay", &T::delay)
        .field("nextFire", &T::nextFire)
        .field("rocketIndex", &T::rocketIndex);

    using G = GunController;
    // fireTime is a running clock rather than a setting: onUpdate adds the frame time and Shoot
    // puts it back to 0. A starting value above delay lets the gun fire in the first held frame,
    // while the default 0 makes it wait out one delay.
    types.type<G>("GunController")
        .field("audio", &G::audio)
        .field("shoot", &G::shoot)
        .field("FireParticle", &G::FireParticle)
        .field("fireLight", &G::fireLight)
        .field("delay", &G::delay)
        .field("fireTime", &G::fireTime)
        .field("effectsDisplayTime", &G::effectsDisplayTime);
}

void registerProjectiles(TypeRegistry& types) {
    using D = DestroyController;
    // playerShot is true unless changed; EnemyConterShooting::Fire clears it on the copies it
    // makes. SelfDestruct is entered as a routine because it returns a Routine and suspends while
    // waiting; onStart also starts it directly, with 5 seconds.
    types.type<D>("DestroyController")
        .field("Expolision", &D::Expolision)
        .field("BigExplosion", &D::BigExplosion)
        .field("playerShot", &D::playerShot)
        .routine("SelfDestruct", &D::SelfDestruct);
    types.type<LaunchForward>("LaunchForward").field("speed", &LaunchForward::speed);

    types.type<Boom>("Boom")
        .field("Explosion", &Boom::Explosion)
        .field("MissionFailed", &Boom::MissionFailed)
        .field("ExplosionClip", &Boom::ExplosionClip)
        .routine("Time1", &Boom::Time1);
    // No fields: the toll follows from the scene number through tollIn, so a drum's price is
    // changed in that switch.
    types.type<DrumCollider>("DrumCollider");
    // Explosion refers to an object that is switched on, unlike DestroyController's Expolision,
    // which is a template to be copied.
    types.type<Fires>("Fires").field("Explosion", &Fires::Explosion).field("ExplosionClip", &Fires::ExplosionClip);
    types.type<DestroyObject>("DestroyObject").field("lifeTime", &DestroyObject::lifeTime);
    types.type<TargetPod>("TargetPod").field("arrowTarget", &TargetPod::arrowTarget);
    types.type<FireCollider>("FireCollider").field("car", &FireCollider::car);
}

void registerEnemies(TypeRegistry& types) {
    using E = EnemyController;
    // Damage is a share of a health that starts at 1: by default two missiles kill (0.5 each), or
    // four bullets (0.7, 0.4, 0.1, then below 0). onStart clears isDead and refills the bar, so
    // values they had before it do not last.
    types.type<E>("EnemyController")
        .field("EnemyHealthBar", &E::EnemyHealthBar)
        .field("_50points", &E::_50points)
        .field("MissileDamage", &E::MissileDamage)
        .field("BulletDamage", &E::BulletDamage)
        .field("isDead", &E::isDead)
        .field("deathSound", &E::deathSound)
        .field("hiteffect", &E::hiteffect);

    using S = EnemyConterShooting;
    // nextAttack is a moment in game time, not a countdown: a shot at 12 s with attackRate 5 moves
    // it to 17. A larger attackRate therefore means slower fire. player may be left empty, since
    // onStart then looks for the Player tag.
    types.type<S>("EnemyConterShooting")
        .field("player", &S::player)
        .field("distance", &S::distance)
        .field("speed", &S::speed)
        .field("EnemyFirePoint", &S::EnemyFirePoint)
        .field("FireAudio", &S::FireAudio)
        .field("bulletPrefab", &S::bulletPrefab)
        .field("nextAttack", &S::nextAttack)
        .field("attackRate", &S::attackRate)
        .field("shotRestFlg", &S::shotRestFlg);

    using H = HeliEnemyAI;
    types.type<H>("HeliEnemyAI")
        .field("target", &H::target)
        .field("lookAtRange", &H::lookAtRange)
        .field("chaseRange", &H::chaseRange)
        .field("attackRange", &H::attackRange)
        .field("moveSpeed", &H::moveSpeed)
        .field("nextAttack", &H::nextAttack)
        .field("attackRate", &H::attackRate);

    using M = MoveTowards;
    types.type<M>("MoveTowards")
        .field("target", &M::target)
        .field("targertArray", &M::targertArray)
        .field("MovingPoints", &M::MovingPoints)
        .field("moveSpeed", &M::moveSpeed)
        .field("damping", &M::damping)
        .field("gravity", &M::gravity)
        .field("pointCount", &M::pointCount)
        .field("distance", &M::distance)
        .field("isMove", &M::isMove)
        .field("AnimatedGangesters", &M::AnimatedGangesters)
        .field("maxGangesterRide", &M::maxGangesterRide)
        .field("Explosion", &M::Explosion)
        .field("unActiveChildObjects", &M::unActiveChildObjects);

    types.type<Lookat>("Lookat").field("player", &Lookat::player);

    types.type<AnimationScene>("AnimationScene")
        .field("LoadingScreen", &AnimationScene::LoadingScreen)
        .field("CarReachPoint", &AnimationScene::CarReachPoint)
        .field("Car", &AnimationScene::Car)
        .op("Play", &AnimationScene::Play);

    // enemyp2 is the object handed to the mover as its new path. With no enemy set, the trigger
    // still switches itself off when entered.
    types.type<Enemyreach>("Enemyreach").field("enemy", &Enemyreach::enemy).field("enemyp2", &Enemyreach::enemyp2);
}

void registerOverlays(TypeRegistry& types) {
    using R = RadarSystem;
    // PositionAlignment lists its texts by hand, so a new AlignmentRadar value has no name here
    // until a row is added for it.
    types.type<R>("RadarSystem")
        .field("inposition", &R::inposition)
        .field("Size", &R::Size)
        .field("Distance", &R::Distance)
        .field("Alpha", &R::Alpha)
        .field("Navtexture", &R::Navtexture)
        .field("EnemyTag", &R::EnemyTag)
        .field("NavCompass", &R::NavCompass)
        .field("NavBG", &R::NavBG)
        .field("PositionOffset", &R::PositionOffset)
        .field("Scale", &R::Scale)
        .enumField("PositionAlignment", &R::PositionAlignment,
                   {{"None", AlignmentRadar::None},
                    {"LeftTop", AlignmentRadar::LeftTop},
                    {"RightTop", AlignmentRadar::RightTop},
                    {"LeftBot", AlignmentRadar::LeftBot},
                    {"RightBot", AlignmentRadar::RightBot},
                    {"MiddleTop", AlignmentRadar::MiddleTop},
                    {"MiddleBot", AlignmentRadar::MiddleBot}})
        .field("MapRotation", &R::MapRotation)
        .field("Player", &R::Player)
        .field("Show", &R::Show)
        .field("ShowWith", &R::ShowWith)
        .field("ColorMult", &R::ColorMult)
        .field("ringGUIWidth", &R::ringGUIWidth)
        .field("ringGUIHeight", &R::ringGUIHeight)
        .field("list", &R::list);

    // The whole list is one field; CombatGear shows or hides its entries together.
    types.type<CombatGear>("CombatGear").field("objects", &CombatGear::objects);

    types.type<Indicator>("Indicator")
        .field("Crosshair", &Indicator::Crosshair)
        .field("cxx", &Indicator::cxx)
        .field("cyy", &Indicator::cyy)
        .field("focus", &Indicator::focus)
        .field("Show", &Indicator::Show)
        .field("ShowWith", &Indicator::ShowWith);
}

} // namespace

// The helpers only write to the registry and none reads another's result. A type left out of all
// four is not registered by this call.
void registerCombatTypes(TypeRegistry& types) {
    registerWeapons(types);
    registerProjectiles(types);
    registerEnemies(types);
    registerOverlays(types);
}

} // namespace sc
