// The combat rules by their tables: the radar's corner, blips and turns, the bomb's cars and the
// drums' tolls, enemy health and pay, the gun's rate and re-arming, the aiming ray's thresholds
// and the launchers' counts.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/BigMussileFire.h"
#include "combat/Boom.h"
#include "combat/CannonController.h"
#include "combat/BulletFire.h"
#include "combat/DestroyController.h"
#include "combat/DrumCollider.h"
#include "combat/EnemyController.h"
#include "combat/FireTry.h"
#include "combat/LaunchForward.h"
#include "combat/MoveTowards.h"
#include "combat/RadarSystem.h"
#include "combat/SlowMotionMissile.h"
#include "combat/TurretController.h"
#include "game/GameTypes.h"
#include "level/PanelsHandler_GGegone.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/GuiSystem.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "shell/SharedFields.h"

namespace sc::test {
namespace {

// A bare engine with the game's types; fixtures and table rows each take a fresh one.
struct World {
    // The flags under SharedFields are static and outlive a world, so each new world puts them
    // back, or one test's halted gun or slow motion would leak into the next. A second world made
    // inside a test resets them for the first one too.
    World() : engine(log) {
        // Echo goes off but the log still records, which the launcher test needs for its
        // contains() checks.
        log.setEcho(false);
        installPlatform(engine);
        registerGameTypes(engine.types());
        SharedFields::DestroyController::canPlayerAttack = true;
        SharedFields::DestroyController::endSlowMotion = false;
        SharedFields::BulletFire::slowMotionActive = false;
        SharedFields::SlowMotionMissile::slowMotionSet = false;
        SharedFields::PickUp::totalCollectedBottles = 0;
        engine.setTimeScale(1);
    }
    ~World() { engine.setTimeScale(1); }

    // A template called `name`, tagged `tag`, with a body, a box and a DestroyController.
    TemplateRef projectile(const std::string& name, const std::string& tag) {
        // The returned reference points at the prototype inside this engine, so a test can go on
        // changing it through root, as the cannon test does, but must not hand it to another
        // world.
        GameObject& p = engine.createPrototype(name);
        p.tag = tag;
        // Without gravity a shot keeps the line it was fired on.
        p.add<RigidBody>().useGravity = false;
        p.add<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
        p.add<DestroyController>();
        return {name, &p};
    }
    void runSeconds(double s) {
        // The wait is measured on the engine's clock, not in frames; the 1e-9 keeps a rounding
        // remainder from buying one frame too many.
        const double until = engine.time().time + s;
        while (engine.time().time + 1e-9 < until) engine.frame();
    }
    int countNamed(const std::string& name) {
        int n = 0;
        // Objects already marked for destruction are left out, so a count is right even before
        // they are gone. The tests also rely on a template not being counted while its copies,
        // which keep its name, are.
        engine.forEachObject([&](GameObject& o) { n += o.name == name && !o.destroyPending(); }, false);
        return n;
    }
    const std::vector<GuiDraw::Quad>& quads() { return engine.system<GuiSystem>()->draw().quads(); }
    // Calls the target's handler directly, with no physics step and no colliders needed. Only the
    // target is told; the striking object's own handler does not run, so what a bullet does on
    // contact must be tested by hitting the bullet.
    void hit(Component& target, GameObject& by) {
        Collision c;
        c.gameObject = &by;
        c.point = by.position();
        target.onCollisionEnter(c);
    }

    // The log has to stay above the engine: members are built in this order and the engine is
    // constructed from the log.
    Log log;
    Engine engine;
};

// Tests that loop over a table build a fresh World for each row beside the fixture's own, so
// nothing a row creates is seen by the next.
class Combat : public ::testing::Test, public World {};

// ---- radar -------------------------------------------------------------------------------------

TEST(RadarCorner, EachAnchorAtTwoScreenSizes) {
    using A = AlignmentRadar;
    struct Row {
        A anchor;
        int W, H;
        float size;
        Vec2 offset, sceneCorner, want;
    };
    const Vec2 none{0, 0};
    // The square's size is taken off the far edges: RightBot at 1600x960 with size 400 gives 1600
    // - 400 = 1200 and 960 - 400 = 560. The offset is added as it stands, so {20, 40} is not
    // doubled on the larger screen, while the scene's corner {100, 60} becomes {200, 120}. On the
    // 801 wide screen the half is 400, less 100 for half the square: 300, not 300.5.
    const std::vector<Row> rows = {
        {A::RightTop, 800, 480, 400, none, none, {400, 0}},
        {A::RightTop, 1600, 960, 800, none, none, {800, 0}}, // touches the right edge, not past it
        {A::None, 800, 480, 400, {10, 20}, none, {10, 20}},
        {A::LeftTop, 1600, 960, 800, {20, 40}, none, {20, 40}},
        {A::LeftBot, 800, 480, 200, none, none, {0, 280}},
        {A::RightBot, 1600, 960, 400, none, none, {1200, 560}},
        {A::MiddleTop, 801, 480, 200, none, none, {300, 0}}, // W/2 is an integer half
        {A::MiddleBot, 1600, 960, 400, {0, -10}, none, {600, 550}},
        // A corner of the scene's own is in design pixels: scaled once to the screen.
        {static_cast<A>(9), 800, 480, 400, none, {100, 60}, {100, 60}},
        {static_cast<A>(9), 1600, 960, 800, none, {100, 60}, {200, 120}},
    };
    for (const Row& r : rows) {
        const Vec2 got = RadarSystem::cornerFor(r.anchor, r.size, r.offset, r.sceneCorner, r.W, r.H);
        EXPECT_FLOAT_EQ(got.x, r.want.x) << int(r.anchor) << " at " << r.W << "x" << r.H;
        EXPECT_FLOAT_EQ(got.y, r.want.y) << int(r.anchor) << " at " << r.W << "x" << r.H;
    }
}

struct RadarWorld : World {
    // The player stays at the origin, so an enemy's position is also its offset from him. No
    // backdrop or marker texture is set, which leaves the blips as the only quads until a test
    // adds the others.
    RadarSystem& radar(int W, int H) {
        engine.setScreenSize(W, H);
        engine.resources().addTexture({"blip", 30, 30, {}});
        engine.resources().addTexture({"compass", 16, 16, {}});
        engine.resources().addTexture({"backdrop", 64, 64, {}});
        GameObject& player = engine.createObject("Player");
        RadarSystem& r = engine.createObject("Radar").add<RadarSystem>();
        r.Player.reset(&player);
        r.Navtexture = {engine.resources().texture("blip")};
        r.EnemyTag = {"opponent"};
        r.PositionAlignment = AlignmentRadar::RightTop;
        return r;
    }
    GameObject& enemyAt(Vec3 p) {
        GameObject& e = engine.createObject("Enemy");
        // Must match an entry of EnemyTag above, or the radar draws no blip for it.
        e.tag = "opponent";
        e.setPosition(p);
        return e;
    }
};

class Radar : public ::testing::Test, public RadarWorld {};

TEST_F(Radar, BlipsWithinRangeAtTwoScreenSizes) {
    struct Row {
        int W, H;
        Vec3 at;
        bool shown;
        Vec2 centre; // of the blip, in GUI pixels
    };
    // The square: 400 px at 800 wide (corner 400, 0, centre 600, 200), 800 px at 1600 wide
    // (corner 800, 0, centre 1200, 400). Scale 3: a pixel is 3 m; range 300 m.
    const std::vector<Row> rows = {
        {800, 480, {150, 0, 0}, true, {650, 200}},
        {800, 480, {0, 0, 300}, true, {600, 100}},
        {800, 480, {0, 0, 301}, false, {}},
        {800, 480, {0, 299, 0}, true, {600, 200}}, // the height counts for range, not position
        {1600, 960, {150, 0, 0}, true, {1250, 400}},
        {1600, 960, {-90, 0, -60}, true, {1170, 420}},
        {1600, 960, {300.5f, 0, 0}, false, {}},
    };
    for (const Row& r : rows) {
        RadarWorld fresh;
        RadarSystem& rs = fresh.radar(r.W, r.H);
        fresh.enemyAt(r.at);
        fresh.engine.frame();
        // The scale stays at 3 on both screens, so the larger square does not spread the blips
        // further apart in pixels.
        EXPECT_FLOAT_EQ(rs.Scale, 3);
        const auto& q = fresh.quads();
        ASSERT_EQ(q.size(), r.shown ? 1u : 0u) << r.at.x << "," << r.at.z << " at " << r.W;
        // A hidden row has no quad to look at and its centre is left unset.
        if (!r.shown) continue;
        EXPECT_FLOAT_EQ(q[0].pixels.width, 10); // 30 px texture over scale 3
        EXPECT_FLOAT_EQ(q[0].pixels.center().x, r.centre.x) << r.at.x << " at " << r.W;
        EXPECT_FLOAT_EQ(q[0].pixels.center().y, r.centre.y) << r.at.z << " at " << r.W;
        EXPECT_FLOAT_EQ(q[0].color.a, 0.5f);
    }
}

TEST_F(Radar, MapRotationTurnsTheBlipsAndKeepsTheMarkerUpright) {
    struct Row {
        bool mapRotation;
        float heading, blipTurn, markerTurn;
    };
    // The heading turns one or the other, never both: with a fixed map the marker takes the 90
    // degrees and the blips stay at 0; with a turning map the blips take -90 and the marker stays
    // at 0.
    const std::vector<Row> rows = {{false, 90, 0, 90}, {true, 90, -90, 0}, {true, 0, 0, 0}, {false, 0, 0, 0}};
    for (const Row& r : rows) {
        RadarWorld fresh;
        RadarSystem& rs = fresh.radar(800, 480);
        rs.MapRotation = r.mapRotation;
        rs.NavCompass = fresh.engine.resources().texture("compass");
        fresh.engine.find("Player")->setEulerAngles({0, r.heading, 0});
        fresh.enemyAt({30, 0, 0});
        fresh.engine.frame();
        // Blips come before the marker in the list, so q[0] is the enemy and q[1] the compass.
        const auto& q = fresh.quads();
        ASSERT_EQ(q.size(), 2u);
        EXPECT_NEAR(q[0].rotationDeg, r.blipTurn, 1e-3) << r.mapRotation << " " << r.heading;
        EXPECT_NEAR(q[1].rotationDeg, r.markerTurn, 1e-3) << r.mapRotation << " " << r.heading;
        // The marker turns about the middle of the square: corner 400 plus half of 400 across, and
        // 0 plus 200 down.
        EXPECT_FLOAT_EQ(q[1].pivot.x, 600);
        EXPECT_FLOAT_EQ(q[1].pivot.y, 200);
        EXPECT_FLOAT_EQ(q[1].pixels.width, 16); // the marker at its own size
    }
}

TEST_F(Radar, HiddenDrawsNothingAndNoTagsDrawOnlyBackdropAndMarker) {
    RadarSystem& rs = radar(800, 480);
    rs.NavBG = engine.resources().texture("backdrop");
    rs.NavCompass = engine.resources().texture("compass");
    // This enemy is well within range, so its missing blip can only come from Show or from the
    // empty tag list.
    enemyAt({10, 0, 10});
    rs.Show = false;
    engine.frame();
    EXPECT_TRUE(quads().empty());
    rs.Show = true;
    rs.EnemyTag.clear();
    engine.frame();
    // The backdrop has to be drawn first and the marker last, or the backdrop would cover it.
    ASSERT_EQ(quads().size(), 2u);
    EXPECT_EQ(quads()[0].texture->name, "backdrop");
    EXPECT_EQ(quads()[0].pixels, (Rect{400, 0, 400, 400}));
    EXPECT_EQ(quads()[1].texture->name, "compass");
}

// ---- hazards -----------------------------------------------------------------------------------

TEST_F(Combat, TheBombTakesOnlyTheFourEscortedCars) {
    struct Row {
        const char* name;
        bool blows;
    };
    // Names are matched whole and by case: "Car blue" sets the bomb off while "Car Blue" does not.
    const std::vector<Row> rows = {{"Sport Coupe", true},  {"Car White", true}, {"Car blue", true},
                                   {"Car Light Blue", true}, {"Car Blue", false}, {"car white", false},
                                   {"Truck", false},        {"", false}};
    for (const Row& r : rows) {
        World fresh;
        GameObject& bomb = fresh.engine.createObject("Bomb");
        Boom& boom = bomb.add<Boom>();
        GameObject& blast = fresh.engine.createObject("Blast");
        blast.setActive(false);
        GameObject& failed = fresh.engine.createObject("MissionFailed");
        failed.setActive(false);
        boom.Explosion.reset(&blast);
        boom.MissionFailed.reset(&failed);
        GameObject& car = fresh.engine.createObject(r.name);
        car.setPosition({7, 0, 3});
        // The hit comes between two frames: the first lets the new components run once, the second
        // lets the blast and the car's removal take effect before they are checked.
        fresh.engine.frame();
        fresh.hit(boom, car);
        fresh.engine.frame();
        EXPECT_EQ(blast.activeSelf(), r.blows) << r.name;
        EXPECT_EQ(fresh.countNamed(r.name), r.blows ? 0 : 1) << r.name;
        // The blast is moved to the car that set it off; the bomb itself was never placed at x =
        // 7.
        if (r.blows) {
            EXPECT_FLOAT_EQ(blast.position().x, 7);
        }
        // The two waits bracket a delay of about two seconds: the panel is still off after 1.9 s
        // and on after 0.2 s more. For a car that does not blow the bomb it stays off throughout.
        fresh.runSeconds(1.9);
        EXPECT_FALSE(failed.activeSelf());
        fresh.runSeconds(0.2);
        EXPECT_EQ(failed.activeSelf(), r.blows) << r.name;
    }
}

TEST(DrumToll, ByScene) {
    struct Row {
        int scene, bottles;
        bool givesWay;
        int left;
    };
    // In scene 4 one bottle is not enough, while two open the way and are both taken. Scene 6
    // takes three, so five bottles leave 2. Scenes 2 and 7 have no toll, and ten bottles change
    // nothing there.
    const std::vector<Row> rows = {
        {3, 0, false, 0}, {3, 1, true, 0},  {4, 1, false, 1}, {4, 2, true, 0}, {5, 2, false, 2},
        {5, 3, true, 0},  {6, 5, true, 2},  {2, 10, false, 10}, {7, 10, false, 10},
    };
    for (const Row& r : rows) {
        const DrumCollider::Toll t = DrumCollider::tollIn(r.scene);
        // tollIn only returns the numbers, so the rule is applied here by hand: the threshold must
        // be passed, not just met, and a toll that takes nothing never gives way.
        const bool gives = t.takes > 0 && r.bottles > t.needsMoreThan;
        EXPECT_EQ(gives, r.givesWay) << "scene " << r.scene << " with " << r.bottles;
        EXPECT_EQ(gives ? r.bottles - t.takes : r.bottles, r.left) << "scene " << r.scene;
    }
}

// ---- enemies -----------------------------------------------------------------------------------

struct EnemyWorld : World {
    EnemyWorld() {
        GameObject& hud = engine.createObject("Bar");
        bar = &hud.add<UiImage>();
        enemyObject = &engine.createObject("Tank");
        enemyObject->tag = "opponent";
        // This child, found by its "Enemy" tag, is a different object from the bar whose fill
        // holds the health. It is switched off when the enemy dies.
        engine.createObject("HealthBar", enemyObject).tag = "Enemy";
        enemy = &enemyObject->add<EnemyController>();
        enemy->EnemyHealthBar.reset(bar);
        // The shot carries no DestroyController, and counts as the player's all the same; the test
        // of enemy bullets adds one to say otherwise.
        bullet = &engine.createObject("Shot");
        bullet->tag = "Bullet";
        engine.frame();
    }
    UiImage* bar = nullptr;
    GameObject* enemyObject = nullptr;
    EnemyController* enemy = nullptr;
    GameObject* bullet = nullptr;
};

class Enemies : public ::testing::Test, public EnemyWorld {};

// A bullet takes 0.3 of a full bar: three leave 1 - 0.9 = 0.1 and the fourth finishes it. The kill
// pays 100, from 40 to 140, and the fifth hit shows that a dead enemy cannot be paid for twice.
TEST_F(Enemies, FourBulletsKillAndPayOnceAndAFifthChangesNothing) {
    engine.settings().setInt("Cash", 40);
    for (int i = 1; i <= 3; ++i) {
        hit(*enemy, *bullet);
        EXPECT_FALSE(enemy->isDead) << i;
    }
    // Repeated subtraction of 0.3f is not exact, hence a tolerance instead of equality.
    EXPECT_NEAR(bar->fillAmount(), 0.1f, 1e-5);
    hit(*enemy, *bullet);
    EXPECT_TRUE(enemy->isDead);
    EXPECT_EQ(enemyObject->tag, "Untagged");
    EXPECT_EQ(engine.settings().getInt("Cash"), 140);
    EXPECT_FALSE(enemyObject->findChild("HealthBar")->activeSelf()); // the level's count drops
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.5f);
    hit(*enemy, *bullet);
    EXPECT_EQ(engine.settings().getInt("Cash"), 140);
}

TEST_F(Enemies, OneBulletKillsAtThreeTenthsAndMissilesTakeHalf) {
    // Exactly one bullet's worth of health is left, so this checks that reaching zero is already
    // death.
    bar->setFillAmount(0.3f);
    hit(*enemy, *bullet);
    EXPECT_TRUE(enemy->isDead);
    // A second world gives an unhurt enemy with a full bar: one missile leaves 0.5 and the next
    // leaves nothing.
    EnemyWorld other;
    other.bullet->tag = "Missile";
    other.hit(*other.enemy, *other.bullet);
    EXPECT_FLOAT_EQ(other.bar->fillAmount(), 0.5f);
    other.hit(*other.enemy, *other.bullet);
    EXPECT_TRUE(other.enemy->isDead);
}

TEST_F(Enemies, EnemyBulletsAndUntaggedThingsDoNotHurt) {
    // The wall's tag is never set, and the tag is what decides whether a hit costs health.
    GameObject& wall = engine.createObject("Wall");
    hit(*enemy, wall);
    bullet->add<DestroyController>().playerShot = false;
    hit(*enemy, *bullet);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
}

TEST_F(Enemies, NormalTimeComesBackEvenWhenTheDeadEnemyIsSwitchedOff) {
    GameObject& cam = engine.createObject("Main Camera");
    Camera& view = cam.add<Camera>();
    // The panels handler sits on the main camera, outside the enemy, while the kill camera is the
    // enemy's child. Once the enemy is switched off, the return to normal time and to the main
    // view must not depend on the enemy's own updates.
    cam.add<PanelsHandler_GGegone>();
    GameObject& actionCam = engine.createObject("ActionCamera", enemyObject);
    Camera& kill = actionCam.add<Camera>();
    kill.setEnabled(false);
    engine.frame();
    for (int i = 0; i < 4; ++i) hit(*enemy, *bullet);
    ASSERT_TRUE(enemy->isDead);
    EXPECT_FALSE(view.enabled());
    EXPECT_TRUE(kill.enabled());
    enemyObject->setActive(false); // within its two seconds
    runSeconds(1.9);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.5f);
    runSeconds(0.2);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
    EXPECT_TRUE(view.enabled());
    EXPECT_FALSE(kill.enabled());
}

// A man whose collider sits on his health bar, as in the levels: the bar goes with him on the
// killing hit. Whichever side the physics tells first, the killing bullet ends there and then:
// it does not fly on, and the player's gun is free again at once. The shot's template is made
// before or after the man, so their colliders come in either order.
TEST(KillingShot, EndsOnTheKillWhicheverColliderCameFirst) {
    for (bool shotFirst : {false, true}) {
        World w;
        TemplateRef shot;
        if (shotFirst) shot = w.projectile("Shot", "Bullet");
        GameObject& man = w.engine.createObject("gangester");
        man.tag = "gangester";
        man.setPosition({0, 0, 10});
        // Kinematic, so neither gravity nor the shot moves him.
        man.add<RigidBody>().isKinematic = true;
        GameObject& barObject = w.engine.createObject("HealthBar", &man);
        barObject.tag = "Enemy";
        barObject.add<BoxCollider>().size = {1.2f, 3.2f, 1.2f};
        UiImage& bar = barObject.add<UiImage>();
        EnemyController& enemy = man.add<EnemyController>();
        enemy.EnemyHealthBar.reset(&bar);
        if (!shotFirst) shot = w.projectile("Shot", "Bullet");
        w.engine.frame();
        // One bullet's worth of health, so the first contact is the kill.
        bar.setFillAmount(0.3f);
        // Stands for a gun that has just fired. Only if the kill sets the flag back can the check
        // below pass.
        SharedFields::DestroyController::canPlayerAttack = false;
        GameObject& bullet = w.engine.instantiate(shot, {0, 0, 0}, Quat(1, 0, 0, 0));
        bullet.get<RigidBody>()->setVelocity({0, 0, 20});
        // Ten metres at 20 m/s take about half a second, so the 120 frames are just a limit that
        // ends the loop on a miss.
        for (int f = 0; f < 120 && !enemy.isDead; ++f) w.engine.frame();
        ASSERT_TRUE(enemy.isDead) << (shotFirst ? "shot made first" : "man made first");
        // Checked before another frame runs, because the gun has to be free on the very frame of
        // the kill.
        EXPECT_TRUE(SharedFields::DestroyController::canPlayerAttack) << (shotFirst ? "shot made first" : "man made first");
        w.engine.frame();
        EXPECT_EQ(w.countNamed("Shot"), 0) << (shotFirst ? "shot made first" : "man made first");
    }
}

// ---- the player's gun --------------------------------------------------------------------------

struct GunWorld : World {
    GunWorld() {
        GameObject& car = engine.createObject("Car");
        car.tag = "Player";
        GameObject& point = engine.createObject("BulletFirePoint", &car);
        point.setLocalPosition({0, 1, 2});
        gun = &point.add<BulletFire>();
        gun->bulletPrefab = projectile("Bullet", "Bullet");
        gun->missilePrefab = projectile("Missile", "Missile");
        gun->speed = 1000; // 20 m/s at the 0.02 s step
        // The gun needs these frames before it can fire; the first test below asserts canAttack
        // before it taps.
        engine.frame();
        engine.frame();
    }
    BulletFire* gun = nullptr;
};

class Gun : public ::testing::Test, public GunWorld {};

TEST_F(Gun, TwoTapsWithinTheRateLimitFireOnce) {
    ASSERT_TRUE(gun->canAttack);
    // Both weapons share one limit: the first tap clears the way for nothing else, so neither the
    // second bullet nor the missile leaves.
    gun->Fire1();
    gun->Fire1();
    gun->Fire2();
    engine.frame();
    EXPECT_EQ(countNamed("Bullet"), 1);
    EXPECT_EQ(countNamed("Missile"), 0);
    EXPECT_FALSE(SharedFields::DestroyController::canPlayerAttack);
}

TEST_F(Gun, AShotAtTheSkyReArmsTheGunWhenItExpires) {
    gun->Fire2();
    engine.frame();
    ASSERT_EQ(countNamed("Missile"), 1);
    // A shot that hits nothing lives about five seconds. At 4.9 s it still blocks the gun and
    // another tap adds no missile; 0.2 s later it is gone and the flag is set again.
    runSeconds(4.9);
    EXPECT_FALSE(SharedFields::DestroyController::canPlayerAttack);
    gun->Fire2();
    EXPECT_EQ(countNamed("Missile"), 1);
    runSeconds(0.2);
    EXPECT_EQ(countNamed("Missile"), 0);
    EXPECT_TRUE(SharedFields::DestroyController::canPlayerAttack);
    // Gives the gun a frame after the flag returns before it is tapped again.
    engine.frame();
    gun->Fire2();
    engine.frame();
    EXPECT_EQ(countNamed("Missile"), 1);
}

TEST_F(Gun, KeysFireEveryFrameEvenAtASlowTimeScale) {
    // A 0.02 s step at this scale takes 0.02 / 0.007, about 2.9 s of real time. A key handled in
    // the physics step would therefore be missed in the single frame below.
    engine.setTimeScale(0.007f); // physics steps come about once in 3 s of real time
    Input::of(engine).queueKey("C", true);
    engine.frame();
    EXPECT_EQ(countNamed("Bullet"), 1);
}

// A slow-motion shot that lands on a man hands his kill camera to the gun by message, and the
// gun turns it off again when time is normal; a camera gone by then is simply skipped.
TEST_F(Gun, ASlowMotionHitHandsTheKillCameraOverAndTheGunTurnsItOffLater) {
    for (bool cameraGoes : {false, true}) {
        GunWorld w;
        GameObject& man = w.engine.createObject("gangester");
        man.tag = "gangester";
        GameObject& camObject = w.engine.createObject("ActionCamera", &man);
        Camera& kill = camObject.add<Camera>();
        kill.setEnabled(false);
        // Made straight from the template, without the gun firing it, so that the hit can be
        // delivered to the shot's own controller by hand.
        GameObject& shot = w.engine.instantiate(w.gun->missilePrefab, {0, 0, 0}, Quat(1, 0, 0, 0));
        w.engine.frame();
        // Must be set before the hit, since it is what makes this a slow-motion shot.
        SharedFields::BulletFire::slowMotionActive = true;
        w.hit(*shot.get<DestroyController>(), man);
        EXPECT_EQ(w.gun->tankActionCamera.get(), &kill);
        EXPECT_TRUE(kill.enabled());
        // The camera is the man's child and goes with him, so the gun's reference has to read as
        // null afterwards instead of pointing at a dead object.
        if (cameraGoes) w.engine.destroy(&man);
        w.runSeconds(3.1);
        EXPECT_FLOAT_EQ(w.engine.time().timeScale, 1);
        if (!cameraGoes) EXPECT_FALSE(kill.enabled());
        else EXPECT_EQ(w.gun->tankActionCamera.get(), nullptr);
    }
}

TEST_F(Combat, TheAimingRayThresholdsByTag) {
    struct Row {
        const char* tag;
        float fill;
        bool before, after;
    };
    // The limits are inclusive: an opponent qualifies at 0.2 and a gangester at 0.5, but not at
    // 0.25 or 0.51. An opponent above the limit leaves a flag that was already set as it is, while
    // an untagged target clears it.
    const std::vector<Row> rows = {
        {"opponent", 0.25f, false, false}, {"opponent", 0.2f, false, true}, {"opponent", 0.25f, true, true},
        {"gangester", 0.5f, false, true},  {"gangester", 0.51f, false, false}, {"Untagged", 0.1f, true, false},
    };
    for (const Row& r : rows) {
        World fresh;
        GameObject& aim = fresh.engine.createObject("Aim");
        aim.add<SlowMotionMissile>();
        GameObject& target = fresh.engine.createObject("Target");
        target.tag = r.tag;
        // Straight ahead of the aim, which stays at the origin, with a box wide enough for the ray
        // to meet it.
        target.setPosition({0, 0, 20});
        target.add<BoxCollider>().size = {4, 4, 1};
        GameObject& barObject = fresh.engine.createObject("Bar");
        UiImage& bar = barObject.add<UiImage>();
        EnemyController& e = target.add<EnemyController>();
        e.EnemyHealthBar.reset(&bar);
        fresh.engine.frame();
        // Health and flag are set after the first frame, so the second frame alone decides the
        // result.
        bar.setFillAmount(r.fill);
        SharedFields::SlowMotionMissile::slowMotionSet = r.before;
        fresh.engine.frame();
        EXPECT_EQ(SharedFields::SlowMotionMissile::slowMotionSet, r.after) << r.tag << " at " << r.fill;
    }
}

TEST_F(Combat, AnEnemyHaltedDuringASlowMotionShotGoesOnAfterItUnlessDead) {
    for (bool dies : {false, true}) {
        World fresh;
        fresh.engine.createObject("Aim").add<SlowMotionMissile>();
        GameObject& target = fresh.engine.createObject("Target");
        target.tag = "opponent";
        target.setPosition({0, 0, 20});
        target.add<BoxCollider>().size = {4, 4, 1};
        EnemyController& e = target.add<EnemyController>();
        MoveTowards& mover = target.add<MoveTowards>();
        fresh.engine.frame();
        SharedFields::BulletFire::slowMotionActive = true;
        fresh.engine.frame();
        EXPECT_FALSE(mover.enabled());
        // Set directly instead of by hits, so only the flag itself can keep the mover off once the
        // slow motion ends.
        e.isDead = dies;
        SharedFields::BulletFire::slowMotionActive = false;
        fresh.engine.frame();
        EXPECT_EQ(mover.enabled(), !dies) << (dies ? "dead" : "alive");
    }
}

// ---- the cannon --------------------------------------------------------------------------------

// A cannon 42 m from its point, alone or on a mount turned to face down a road: either way it
// settles 10 degrees above its point and lobs its shells onto it. They are the enemy's shells
// (the player's gun stays armed), and a dead cannon falls silent.
TEST(Cannon, LobsOntoItsPointInItsMountsPlaneAndFallsSilentWhenDead) {
    struct Row {
        const char* name;
        bool mounted;
        Vec3 at, target;
    };
    // On level ground a shot at 35 m/s and 10 degrees carries 35 * 35 * sin 20 / 9.81, about 42.7
    // m, which is close to the 42 m in both rows. The mounted gun fires along z, from 100 to 58;
    // the lone one along x, from 42 to 0.
    const std::vector<Row> rows = {
        {"alone", false, {42, 1.5f, 5}, {0, 0.6f, 5}},
        {"on a mount facing -z", true, {-3, 1.5f, 100}, {-3, 0.6f, 58}},
    };
    for (const Row& r : rows) {
        World w;
        GameObject* mount = nullptr;
        if (r.mounted) {
            mount = &w.engine.createObject("Mount");
            mount->tag = "opponent";
            mount->setPosition({r.at.x, 0, r.at.z});
            mount->setEulerAngles({0, -90, 0}); // its x axis along the road, +x up the road
        }
        GameObject& gunObject = w.engine.createObject("Gun", mount);
        if (mount) gunObject.setLocalPosition({0, r.at.y, 0});
        else gunObject.setPosition(r.at);
        GameObject& turret = w.engine.createObject("Turret", &gunObject);
        GameObject& muzzle = w.engine.createObject("Muzzle", &turret);
        // The barrel leans back 20 degrees from -x, so the 10-degree turn leaves it 10 above.
        muzzle.setLocalPosition({-1.5f, 0.55f, 0});
        muzzle.setLocalEulerAngles({-20, -90, 0});
        // The controller sits on the mount if there is one, so the cannon has to notice the death
        // of a parent as well as its own.
        EnemyController& enemy = (mount ? *mount : gunObject).add<EnemyController>();
        CannonController& cannon = gunObject.add<CannonController>();
        TemplateRef shell = w.projectile("Shell", "Bullet");
        // The projectile helper turned gravity off, and without it the shell would never come down
        // on the point.
        shell.root->get<RigidBody>()->useGravity = true;
        shell.root->add<LaunchForward>().speed = 35;
        cannon.Bullet = shell;
        cannon.target = r.target;
        cannon.fire = true;
        float nearest = 1e9f, sideways = 0;
        int fired = 0;
        // Fourteen seconds at 60 frames each, of which only the last five are judged.
        for (int f = 0; f < 60 * 14; ++f) {
            w.engine.frame();
            if (f < 60 * 9) continue; // it settles first
            w.engine.forEachObject([&](GameObject& o) {
                if (o.name != "Shell" || o.destroyPending()) return;
                const Vec3 p = o.position();
                // Positions are sampled once a frame, and a shell at 35 m/s covers about 0.6 m in
                // that time, so the closest sample can miss the true closest point; the 1.5 m
                // allowed below leaves room for it.
                nearest = std::min(nearest, glm::length(p - r.target));
                sideways = std::max(sideways, std::abs(r.mounted ? p.x - r.target.x : p.z - r.target.z));
            }, false);
        }
        EXPECT_LT(nearest, 1.5f) << r.name;
        EXPECT_LT(sideways, 0.05f) << r.name; // in the plane it turns in
        EXPECT_TRUE(SharedFields::DestroyController::canPlayerAttack) << r.name;
        enemy.isDead = true;
        w.runSeconds(0.1);
        fired = w.countNamed("Shell");
        // Six seconds outlast a shell's life, so any shell still there must have been fired after
        // the cannon died.
        w.runSeconds(6);
        EXPECT_EQ(w.countNamed("Shell"), 0) << r.name << " (" << fired << " in the air when it died)";
    }
}

// ---- launchers ---------------------------------------------------------------------------------

TEST_F(Combat, CountedLaunchersFireTheirShotsThenOnlySaySo) {
    GameObject& label = engine.createObject("Count");
    UiText& text = label.add<UiText>();
    FireTry& rockets = engine.createObject("Launcher").add<FireTry>();
    rockets.bulletPrefab = projectile("Rocket", "Missile");
    rockets.RocketNoText.reset(&text);
    rockets.rocketNo = 100;
    rockets.Fire();
    EXPECT_EQ(text.text, "99");
    // One rocket left and three calls: the first fires, the others only log and leave the text at
    // 0, not below. With the earlier shot that makes two rockets in all.
    rockets.rocketNo = 1;
    rockets.Fire();
    rockets.Fire();
    rockets.Fire();
    EXPECT_EQ(text.text, "0");
    EXPECT_EQ(countNamed("Rocket"), 2);
    EXPECT_TRUE(log.contains("Rocket Finished"));

    BigMussileFire& big = engine.createObject("Big").add<BigMussileFire>();
    big.BigMissilePrefab = projectile("BigOne", "Missile");
    // The count is not set here, so two shots out of three calls is the launcher's own starting
    // stock.
    for (int i = 0; i < 3; ++i) big.Fire();
    EXPECT_EQ(countNamed("BigOne"), 2);
    EXPECT_TRUE(log.contains("BulletNo Finished"));
}

TEST_F(Combat, TheTurretUsesItsPointsInTurnAndWrapsByItsOwnSize) {
    struct Row {
        int points, shots;
        std::vector<int> lastIndexes;
    };
    // Sixteen points and 18 shots run 0 to 15 and then 0, 1, so the last four are 14, 15, 0, 1.
    // Three points and five shots run 0, 1, 2, 0, 1. A wrap fixed at sixteen would fail the second
    // row.
    const std::vector<Row> rows = {{16, 18, {14, 15, 0, 1}}, {3, 5, {2, 0, 1}}};
    for (const Row& r : rows) {
        World fresh;
        TurretController& t = fresh.engine.createObject("Turret").add<TurretController>();
        t.rocket = fresh.projectile("Rocket", "Missile");
        t.delay = 0.05f;
        for (int i = 0; i < r.points; ++i) {
            GameObject& p = fresh.engine.createObject("Point" + std::to_string(i));
            p.setPosition({float(i), 0, 0});
            t.rocketSpawn.emplace_back(&p);
        }
        // The button is pressed once and never released, so the turret goes on firing at its own
        // delay.
        Input::of(fresh.engine).queuePointerButton(true);
        std::vector<int> used;
        while (static_cast<int>(used.size()) < r.shots) {
            const int before = t.rocketIndex;
            fresh.engine.frame();
            // nextFire back at 0 marks a frame in which a rocket left, from the index read before
            // it. That index may stand one past the last point, since the wrap comes with the next
            // shot, and then point 0 was used.
            if (t.nextFire == 0) used.push_back(before >= r.points ? 0 : before);
        }
        const std::vector<int> tail(used.end() - static_cast<long>(r.lastIndexes.size()), used.end());
        EXPECT_EQ(tail, r.lastIndexes) << r.points << " points";
    }
}

} // namespace
} // namespace sc::test
