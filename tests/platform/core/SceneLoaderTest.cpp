/*
 * Scenes and templates are written as JSON into a scratch asset folder, loaded through the real
 * engine, and then compared with the objects and components that result. The fixture registers
 * behaviours covering the field kinds, so one scene can set them all. Broken scenes run through
 * the same loading path and must throw a SceneError that leads to the fault and leave no objects
 * behind. The template tests check that references inside a template end up in each copy and not
 * in the template.
 */
#include <gtest/gtest.h>

#include "tests/platform/core/EngineTestSupport.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/OpBinding.h"
#include "platform/core/SceneLoader.h"

namespace sc::test {
namespace {

enum class Mood { Calm, Angry };

// Holds fields of the kinds the loader converts: plain values, vector, colour, enum, references to
// objects and components, arrays and a template. A new kind of field belongs here, in the
// registration below and in the scene that sets them all.
class Settable : public Behaviour {
public:
    bool flag = false;
    int count = 0;
    double ratio = 0;
    std::string text;
    Vec3 offset{0};
    Color tint;
    Mood mood = Mood::Calm;
    Ref<GameObject> target;
    Ref<Probe> probe;
    std::vector<Ref<GameObject>> points;
    std::vector<float> weights;
    TemplateRef spawn;
};

// Keeps the object its operation was called with, so a test can see which one a binding's argument
// resolved to.
class Binder : public Behaviour {
public:
    OpBinding go;
    GameObject* got = nullptr;
    void take(GameObject* o) { got = o; }
};

// The types are registered in the constructor because a scene can name only types the engine
// already knows. The asset root is the scratch folder, so a template has to be written under
// templates/ before the load that uses it.
class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() : engine(log) {
        installPlatform(engine);
        log.setEcho(false);
        registerProbe(engine.types());
        engine.types()
            .type<Settable>("Settable")
            .field("flag", &Settable::flag)
            .field("count", &Settable::count)
            .field("ratio", &Settable::ratio)
            .field("text", &Settable::text)
            .field("offset", &Settable::offset)
            .field("tint", &Settable::tint)
            .enumField("mood", &Settable::mood, {{"calm", Mood::Calm}, {"angry", Mood::Angry}})
            .field("target", &Settable::target)
            .field("probe", &Settable::probe)
            .field("points", &Settable::points)
            .field("weights", &Settable::weights)
            .field("spawn", &Settable::spawn);
        engine.types().type<Binder>("Binder").field("go", &Binder::go).op("take", &Binder::take);
        engine.setAssetRoot(dir.path());
    }

    // The fixed name scenes/test.json is also what the broken cases look for in the error message.
    void load(const std::string& text) { loadSceneFile(engine, dir.write("scenes/test.json", text)); }

    // Order matters: the engine is constructed with the log, so the log must come first and be
    // destroyed after it.
    Log log;
    Engine engine;
    ScratchDir dir;
};

TEST_F(SceneLoaderTest, SetsEveryKindOfFieldAndResolvesReferences) {
    // The reference to "Lid" is written relative to the template, whose root is Crate.
    dir.write("templates/Crate.json", R"({"object": {"name": "Crate", "components": [{"type": "Probe", "other": "Lid"}],
        "children": [{"name": "Lid", "position": [0, 1, 0]}]}})");
    // Holder's references use the different spellings: a path from a root object ("Road/P2"), an
    // id given elsewhere in the scene ("#first") and a template name ("Crate"). Box overrides a
    // child of its template by that child's path.
    load(R"({"objects": [
        {"name": "Road", "tag": "road", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "children": [{"name": "P1", "id": "first"}, {"name": "P2", "active": false}]},
        {"name": "Box", "template": "Crate", "position": [5, 0, 0],
         "override": {"Lid": {"tag": "lid"}}},
        {"name": "Holder", "components": [
            {"type": "Probe", "label": "held"},
            {"type": "Settable", "enabled": false, "flag": true, "count": 7, "ratio": 0.25, "text": "hi",
             "offset": [1, 0, -1], "tint": "#ff000080", "mood": "angry", "target": "Road/P2", "probe": "Holder",
             "points": ["#first", "Road/P2"], "weights": [0.5, 1], "spawn": "Crate"}]}]})");

    GameObject* holder = engine.find("Holder");
    ASSERT_NE(holder, nullptr);
    auto* s = holder->get<Settable>();
    EXPECT_FALSE(s->enabled());
    EXPECT_TRUE(s->flag);
    EXPECT_EQ(s->count, 7);
    EXPECT_EQ(s->ratio, 0.25);
    EXPECT_EQ(s->text, "hi");
    EXPECT_EQ(s->offset, Vec3(1, 0, -1));
    // The last two digits of #ff000080 are alpha: hex 80 is 128, so about 0.502 of 255.
    EXPECT_NEAR(s->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(s->mood, Mood::Angry);
    // P2 is inactive, and a reference must reach it all the same.
    EXPECT_EQ(s->target.get(), engine.findAny("Road/P2"));
    // The scene names an object, but the field wants a component, so the loader takes the Probe on
    // that object.
    EXPECT_EQ(s->probe.get(), holder->get<Probe>());
    ASSERT_EQ(s->points.size(), 2u);
    EXPECT_EQ(s->points[0].get(), engine.find("Road/P1"));
    EXPECT_EQ(s->weights, (std::vector<float>{0.5f, 1.0f}));
    ASSERT_TRUE(s->spawn);

    GameObject* box = engine.find("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->get<Probe>()->other.get(), box->findChild("Lid")); // remapped into the copy
    EXPECT_EQ(box->findChild("Lid")->tag, "lid");
    EXPECT_EQ(s->spawn.root->findChild("Lid")->tag, "Untagged"); // the template itself is untouched
    EXPECT_NEAR(box->findChild("Lid")->position().y, 1, 1e-5);
    // A turn of 90 degrees about y points forward along +x.
    EXPECT_NEAR(engine.find("Road")->forward().x, 1, 1e-5);

    const FieldInfo* mood = s->type().field("mood");
    // Reading gives the enum back as its scene text. The index is -1 for a field that is not an
    // array; below, 1 picks the second element.
    EXPECT_EQ(std::get<std::string>(mood->read(*s, -1)), "angry");
    EXPECT_EQ(std::get<GameObject*>(s->type().field("points")->read(*s, 1)), engine.findAny("Road/P2"));
}

// The description also becomes the test's name, so two cases must not share one.
struct BrokenCase {
    const char* what;
    const char* scene;
    std::vector<const char*> mentions;
};

class BrokenScene : public SceneLoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

// The file name is checked here for all the cases; each case lists only the fragments peculiar to
// its fault.
TEST_P(BrokenScene, StopsWithAMessageNamingFileObjectAndField) {
    const BrokenCase& c = GetParam();
    try {
        load(c.scene);
        FAIL() << c.what << ": loaded";
    } catch (const SceneError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("scenes/test.json"), std::string::npos) << msg;
        for (const char* m : c.mentions) EXPECT_NE(msg.find(m), std::string::npos) << c.what << ": " << msg;
    }
    // Several cases fail after objects have been described correctly, such as a dangling reference
    // on a valid object, so the loader has to take back what it made.
    EXPECT_TRUE(engine.roots().empty()); // nothing half-loaded stays
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenScene,
    ::testing::Values(
        BrokenCase{"unknown behaviour", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
                   {"object 'A/B'", "unknown component type 'Nope'"}},
        BrokenCase{"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Settable", "cuont": 1}]}]})",
                   {"object 'A'", "component 'Settable'", "unknown field 'cuont'"}},
        BrokenCase{"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Settable", "count": "many"}]}]})",
                   {"object 'A'", "field 'count'", "expected a whole number", "found \"many\""}},
        BrokenCase{"wrong enum", R"({"objects": [{"name": "A", "components": [{"type": "Settable", "mood": "sad"}]}]})",
                   {"field 'mood'", "one of \"calm\", \"angry\""}},
        BrokenCase{"dangling reference", R"({"objects": [{"name": "A", "components": [{"type": "Settable", "target": "A/Ghost"}]}]})",
                   {"object 'A'", "field 'target'", "\"A/Ghost\", which is not there"}},
        BrokenCase{"component reference without the component",
                   R"({"objects": [{"name": "A", "components": [{"type": "Settable", "probe": "A"}]}]})",
                   {"field 'probe'", "without it"}},
        BrokenCase{"a binding's object argument that names no object",
                   R"({"objects": [{"name": "A", "components": [{"type": "Binder",
                       "go": {"target": "A", "behaviour": "Binder", "op": "take", "arg": {"object": "A/Ghost"}}}]}]})",
                   {"field 'go'", "\"arg\": {\"object\": ", "\"A/Ghost\", which is not there"}},
        BrokenCase{"bad element of an array", R"({"objects": [{"name": "A", "components": [{"type": "Settable", "weights": [1, "x"]}]}]})",
                   {"field 'weights'", "at [1]"}},
        BrokenCase{"malformed file", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}", {"malformed JSON at line 2"}},
        BrokenCase{"missing template", R"({"objects": [{"name": "A", "template": "Nowhere"}]})",
                   {"object 'A'", "field 'template'", "Nowhere"}},
        BrokenCase{"bad placement", R"({"objects": [{"name": "A", "position": [1, 2]}]})", {"object 'A'", "field 'position'", "[x, y, z]"}},
        BrokenCase{"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", {"object 'A'", "unknown key 'colour'"}}),
    [](const auto& param) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "wrong type"
        // becomes wrong_type. The cast matters because isalnum is undefined for a negative char.
        std::string n = param.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// "." stands for the template's own root and other paths start below it, so the same file works
// wherever the copy is placed and whatever it is called.
TEST_F(SceneLoaderTest, TemplateReferencesAreRelativeToTheTemplateRoot) {
    dir.write("templates/Car.json", R"({"object": {"name": "Car", "components": [{"type": "Settable", "target": ".", "points": ["Body/Wheel"]}],
        "children": [{"name": "Body", "children": [{"name": "Wheel"}]}]}})");
    TemplateRef t = engine.templateNamed("Car");
    ASSERT_TRUE(t);
    GameObject& car = engine.instantiate(t, Vec3(0), Quat(1, 0, 0, 0));
    auto* s = car.get<Settable>();
    EXPECT_EQ(s->target.get(), &car);
    EXPECT_EQ(s->points[0].get(), car.findChild("Body/Wheel"));
    // Asking again gives the same root, not a second parse of the file.
    EXPECT_EQ(engine.templateNamed("Car").root, t.root); // loaded once
    // A template name must not climb out of the templates folder.
    EXPECT_THROW(engine.templateNamed("../etc"), SceneError);
}

// A binding's object argument is a reference like any other: inside a template it points into
// each copy.
TEST_F(SceneLoaderTest, ABindingsObjectArgumentPointsIntoEachCopyOfItsTemplate) {
    dir.write("templates/Panel.json", R"({"object": {"name": "Panel", "components": [{"type": "Binder",
        "go": {"target": ".", "behaviour": "Binder", "op": "take", "arg": {"object": "Card"}}}],
        "children": [{"name": "Card"}]}})");
    // Two copies are needed: with one, an argument wrongly shared between copies could go
    // unnoticed.
    load(R"({"objects": [{"name": "A", "template": "Panel"}, {"name": "B", "template": "Panel"}]})");
    for (const char* name : {"A", "B"}) {
        GameObject* panel = engine.find(name);
        ASSERT_NE(panel, nullptr) << name;
        auto* b = panel->get<Binder>();
        // The argument is looked at through an actual call, since the operation is what receives
        // the resolved object.
        ASSERT_TRUE(callBinding(engine, b->go, "test"));
        EXPECT_EQ(b->got, panel->findChild("Card")) << name;
    }
}

} // namespace
} // namespace sc::test
