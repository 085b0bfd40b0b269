// Broken authored content read by the game's own loaders (templates, scenes, data assets): every
// wrong type, down to one element of a list, is one error line naming file and field; nothing
// throws, the object is still built and the fields that were right are still read.
#include "TestWorld.h"

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/TypeRegistry.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace ih::test {

/// One field of each kind whose elements can be mistyped.
class CheckedFields final : public Component {
    IH_COMPONENT(CheckedFields)
public:
    // A plain struct with its own VisitFields, so that errors inside a list element can be checked
    // for their nested path.
    struct Entry {
        std::string name;
        int count = 0;
        void VisitFields(FieldVisitor& v) {
            v.Field("name", name);
            v.Field("count", count);
        }
    };
    // The defaults differ from the values the tests write, which is how a field that was left
    // alone can be recognised.
    Vec4 color{0.5f};
    Vec3 offset{0};
    Quat turn{1, 0, 0, 0};
    LayerMask mask;
    std::vector<float> weights;
    std::vector<Entry> entries;
    int size = 1;
    float speed = 0;
    std::string label = "unread";
    TemplateRef spawn;
    // Visited with Required, unlike spawn: leaving it out or giving null is an error, so entries
    // that test something else have to fill it in.
    TemplateRef needed;

    void VisitFields(FieldVisitor& v) override {
        v.Field("color", color);
        v.Field("offset", offset);
        v.Field("turn", turn);
        v.Field("mask", mask);
        v.Field("weights", weights);
        v.Field("entries", entries);
        v.Field("size", size);
        v.Field("speed", speed);
        // Visited after most of the fields that the cases break, so finding "read" here shows that
        // an error does not stop the visit.
        v.Field("label", label);
        v.Field("spawn", spawn);
        v.Required("needed", needed);
    }
};
// Makes the type name usable as "type" in a template's component list.
IH_REGISTER_COMPONENT(CheckedFields);

struct CheckedData final : Asset {
    IH_ASSET(CheckedData)
public:
    std::vector<Vec3> points;
    LayerMask mask;
    // A signed 64-bit and an unsigned 8-bit field test the range checks at the widest and a very
    // narrow integer type.
    int64_t big = 0;
    uint8_t small = 0;
    std::string label = "unread";
    void VisitFields(FieldVisitor& v) override {
        v.Field("points", points);
        v.Field("mask", mask);
        v.Field("big", big);
        v.Field("small", small);
        v.Field("label", label);
    }
};
IH_REGISTER_ASSET(CheckedData);

namespace {

class BadContentTest : public TestWorld {
protected:
    void SetUp() override {
        // Runs first because it points the asset root at the fixtures, which is replaced below by
        // the temporary directory.
        TestWorld::SetUp();
        // The process id keeps test runs that go on at the same time out of each other's files.
        root = fs::temp_directory_path() / ("ih_bad_content_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(root);
        fs::create_directories(root / "templates");
        fs::create_directories(root / "data");
        fs::copy_file("tests/fixtures/core/project.json", root / "project.json");
        // A valid template for the reference fields to name, so that they stay quiet in cases
        // about something else.
        std::ofstream(root / "templates" / "Spare.json") << R"({"name": "Spare"})";
        AssetDatabase::SetRoot(root.string());
        // The mask and layer cases use names such as "Default", which come from the copied project
        // file.
        LayerMask::LoadNames((root / "project.json").string());
    }
    // The root goes back to the fixtures before the directory is deleted, so it does not name a
    // missing directory while the base class shuts the engine down.
    void TearDown() override {
        AssetDatabase::SetRoot("tests/fixtures/core");
        fs::remove_all(root);
        TestWorld::TearDown();
    }
    void Write(const std::string& kind, const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is
        // completely written before anything loads it.
        std::ofstream(root / kind / (name + ".json")) << text;
        // Cases write the same file name again and again. Without this the second case would be
        // given the template cached for the first.
        AssetDatabase::SetRoot(root.string()); // forget what was cached
    }
    // Picks out messages at error level alone, so other log lines do not disturb the counts.
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (auto& e : Debug::captured())
            if (e.level == LogLevel::Error) out.push_back(e.text);
        return out;
    }
    fs::path root;
};

// One component entry with one mistake each; `"needed": "Spare"` keeps the required field quiet.
TEST_F(BadContentTest, AMistypedComponentFieldIsOneErrorNamingFileAndField) {
    struct Case {
        // Spliced into the component entry after its valid fields.
        const char* fields;
        // Must appear somewhere in the logged text, which also carries the full path.
        const char* line;
    } cases[] = {
        {R"("color": [1, "red", 0, 1])",
         "Case.json: Box.CheckedFields: color[1]: expected a number, got \"red\""},
        {R"("color": [1, 0])", "Case.json: Box.CheckedFields: color: expected 4 numbers, got a list of 2"},
        {R"("offset": [0, "up", 0])",
         "Case.json: Box.CheckedFields: offset[1]: expected a number, got \"up\""},
        {R"("turn": [0, null, 0])", "Case.json: Box.CheckedFields: turn[1]: expected a number, got null"},
        {R"("turn": [0, 0, 0, 0])", "Case.json: Box.CheckedFields: turn: a quaternion of zero length"},
        {R"("turn": "north")", "Case.json: Box.CheckedFields: turn: expected Euler angles"},
        {R"("mask": ["Default", {"layer": 8}])",
         "Case.json: Box.CheckedFields: mask[1]: unknown layer an object"},
        {R"("mask": ["Default", 40])", "Case.json: Box.CheckedFields: mask[1]: unknown layer 40"},
        {R"("mask": -1)", "Case.json: Box.CheckedFields: mask: layer mask -1 is out of range"},
        {R"("weights": [1, [2], 3])",
         "Case.json: Box.CheckedFields: weights[1]: expected a number, got a list"},
        {R"("weights": {"a": 1})", "Case.json: Box.CheckedFields: weights: expected a list"},
        {R"("entries": [{"name": "a"}, "b"])",
         "Case.json: Box.CheckedFields: entries[1]: expected an object"},
        {R"("entries": [{"name": 3}])",
         "Case.json: Box.CheckedFields.entries[0]: name: expected text, got 3"},
        {R"("size": 1e12)", "Case.json: Box.CheckedFields: size: 1000000000000.0 is out of range"},
        {R"("size": 3000000000)", "Case.json: Box.CheckedFields: size: 3000000000 is out of range"},
        {R"("size": true)", "Case.json: Box.CheckedFields: size: expected a number, got true"},
        {R"("speed": 1e300)", "Case.json: Box.CheckedFields: speed: 1e+300 is out of range"},
        {R"("spawn": "NoSuchTemplate")",
         "Case.json: Box.CheckedFields: spawn: no template named \"NoSuchTemplate\""},
        {R"("spawn": 4)", "Case.json: Box.CheckedFields: spawn: expected a template name, got 4"},
    };
    // The range cases pass the limits of the field's type and not of JSON: 3000000000 is above the
    // int maximum of 2147483647, and 1e300 is above the float maximum of about 3.4e38.
    for (const Case& c : cases) {
        Write(
            "templates", "Case",
            std::string(
                R"({"name": "Box", "components": [{"type": "CheckedFields", "needed": "Spare", "label": "read", )") +
                c.fields + "}]}");
        // Cleared after writing and before loading, so the errors counted below belong to this
        // case.
        Debug::ClearCapture();
        GameObject* go = Instantiate(AssetDatabase::FindTemplate("Case"));
        ASSERT_NE(go, nullptr) << c.fields;
        auto* f = go->GetComponent<CheckedFields>();
        ASSERT_NE(f, nullptr) << c.fields;
        EXPECT_EQ(f->label, "read") << "the right fields are still read: " << c.fields;
        auto errors = Errors();
        // Exactly one, so a mistake may be neither silent nor reported twice. The message tests
        // for an empty list before it reads the first error. A failure here ends the whole test,
        // not just this case.
        ASSERT_EQ(errors.size(), 1u) << c.fields << (errors.empty() ? "" : "\n" + errors[0]);
        EXPECT_NE(errors[0].find(c.line), std::string::npos) << errors[0];
        // The case table holds just the file name. This checks that the directory is part of the
        // message too.
        EXPECT_NE(errors[0].find(root.string()), std::string::npos) << "names the file: " << errors[0];
    }
}

// A mistyped list element leaves the whole value as it was rather than half read.
TEST_F(BadContentTest, AValueWithABadElementKeepsItsDefault) {
    Write("templates", "Case",
          R"({"components": [{"type": "CheckedFields", "needed": "Spare", "color": [1, "x", 1, 1],
              "offset": [2, 3, null], "turn": [90, 0, {}]}]})");
    GameObject* go = Instantiate(AssetDatabase::FindTemplate("Case"));
    ASSERT_NE(go, nullptr);
    auto* f = go->GetComponent<CheckedFields>();
    // The leading 1 was a valid number, yet it is not kept: the color is still 0.5 in all four
    // places.
    EXPECT_EQ(f->color, Vec4(0.5f));
    EXPECT_EQ(f->offset, Vec3(0));
    EXPECT_EQ(f->turn, Quat(1, 0, 0, 0));
    // One error for each of the three broken fields, so the first does not hide the others.
    EXPECT_EQ(Errors().size(), 3u);
}

TEST_F(BadContentTest, ARequiredFieldLeftOutOrNullIsAnError) {
    // A missing key and an explicit null have to give the same message.
    for (const char* entry :
         {R"({"type": "CheckedFields"})", R"({"type": "CheckedFields", "needed": null})"}) {
        Write("templates", "Case", std::string(R"({"name": "Box", "components": [)") + entry + "]}");
        Debug::ClearCapture();
        ASSERT_NE(Instantiate(AssetDatabase::FindTemplate("Case")), nullptr);
        auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u) << entry;
        EXPECT_NE(errors[0].find("Case.json: Box.CheckedFields: needed: required, and not given"),
                  std::string::npos)
            << errors[0];
    }
}

// The object keys themselves (name, tag, position, rotation, scale, active, children, components).
TEST_F(BadContentTest, MistypedObjectKeysAreErrorsAndTheObjectIsStillBuilt) {
    struct Case {
        // The whole template text, because here the mistakes sit in the object's own keys and not
        // in a component.
        const char* node;
        const char* line;
    } cases[] = {
        {R"({"name": 5})", "Case.json: GameObject: name: expected text, got 5"},
        {R"({"name": "Box", "tag": ["Player"]})", "Case.json: Box: tag: expected text, got a list"},
        {R"({"name": "Box", "position": [0, "up", 0]})", "Case.json: Box: position[1]: expected a number"},
        {R"({"name": "Box", "rotation": [0, null, 0]})",
         "Case.json: Box: rotation[1]: expected a number, got null"},
        {R"({"name": "Box", "scale": [1, 1]})", "Case.json: Box: scale: expected 3 numbers"},
        {R"({"name": "Box", "layer": {"name": "Ground"}})", "Case.json: Box: layer: unknown layer"},
        {R"({"name": "Box", "active": "yes"})", "Case.json: Box: active: expected true or false"},
        {R"({"name": "Box", "children": {"name": "Lid"}})", "Case.json: Box: children: expected a list"},
        {R"({"name": "Box", "children": [3]})", "Case.json: an object entry must be a JSON object"},
        {R"({"name": "Box", "components": [7]})",
         "Case.json: Box: components: an entry must be a JSON object, got 7"},
        {R"({"name": "Box", "components": [{"type": "CheckedFields", "needed": "Spare", "enabled": 1}]})",
         "Case.json: Box.CheckedFields: enabled: expected true or false"},
        {R"({"name": "Box", "children": [{"template": 12}]})",
         "Case.json: template: expected a template name, got 12"},
    };
    // With a name that is not text, the message falls back to "GameObject". A bad child or
    // component entry is reported, and the object around it is still built.
    for (const Case& c : cases) {
        Write("templates", "Case", c.node);
        Debug::ClearCapture();
        EXPECT_NE(Instantiate(AssetDatabase::FindTemplate("Case")), nullptr) << c.node;
        auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u) << c.node << (errors.empty() ? "" : "\n" + errors[0]);
        EXPECT_NE(errors[0].find(c.line), std::string::npos) << errors[0];
    }
}

TEST_F(BadContentTest, AMistypedDataAssetFieldIsOneErrorAndTheAssetStillLoads) {
    struct Case {
        const char* fields;
        const char* line;
    } cases[] = {
        {R"("points": [[0, 1, 2], [0, "x", 2]])", "Shot.json: points[1][1]: expected a number, got \"x\""},
        {R"("points": [[0, 1, 2], 5])", "Shot.json: points[1]: expected 3 numbers, got 5"},
        {R"("mask": [{"a": 1}])", "Shot.json: mask[0]: unknown layer an object"},
        {R"("mask": [null])", "Shot.json: mask[0]: unknown layer null"},
        {R"("big": 18446744073709551615)", "Shot.json: big: 18446744073709551615 is out of range"},
        {R"("big": 9.3e18)", "Shot.json: big: 9.3e+18 is out of range"},
        {R"("small": 300)", "Shot.json: small: 300 is out of range"},
        {R"("small": 255.5e1)", "Shot.json: small: 2555.0 is out of range"},
        {R"("small": -1)", "Shot.json: small: -1 is out of range"},
    };
    // The largest int64 is about 9.22e18, so both 18446744073709551615 and 9.3e18 are too big.
    // 255.5e1 is the whole number 2555 written as a decimal, and it fails on the uint8 limit of
    // 255 and not for its spelling.
    for (const Case& c : cases) {
        Write("data", "Shot", std::string(R"({"type": "CheckedData", "label": "read", )") + c.fields + "}");
        Debug::ClearCapture();
        auto data = AssetDatabase::Load<CheckedData>("Shot");
        // A bad field does not make the load fail: the asset comes back with its other fields
        // filled in.
        ASSERT_NE(data, nullptr) << c.fields;
        EXPECT_EQ(data->label, "read") << c.fields;
        auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u) << c.fields << (errors.empty() ? "" : "\n" + errors[0]);
        EXPECT_NE(errors[0].find(c.line), std::string::npos) << errors[0];
    }
}

TEST_F(BadContentTest, WellTypedValuesAreStillReadWholeNumbersAndColoursWithoutAlphaIncluded) {
    Write("templates", "Case",
          R"({"components": [{"type": "CheckedFields", "needed": "Spare", "color": [1, 0, 0], "size": 4.0,
              "mask": ["Default", 8], "spawn": "Spare", "entries": [{"name": "a", "count": 2}]}]})");
    Debug::ClearCapture();
    GameObject* go = Instantiate(AssetDatabase::FindTemplate("Case"));
    ASSERT_NE(go, nullptr);
    auto* f = go->GetComponent<CheckedFields>();
    // Three numbers are enough for a color, and alpha then becomes 1. Two numbers are an error, as
    // the cases above show.
    EXPECT_EQ(f->color, Vec4(1, 0, 0, 1));
    // Written as 4.0: a decimal without a fraction is accepted for an int.
    EXPECT_EQ(f->size, 4);
    // Names and numbers may be mixed in one list. "Default" sets bit 0 and the number 8 sets bit
    // 8, so the mask is 1 + 256 = 257.
    EXPECT_EQ(f->mask.value, 1u | (1u << 8));
    EXPECT_EQ(f->spawn.name, "Spare");
    ASSERT_EQ(f->entries.size(), 1u);
    EXPECT_EQ(f->entries[0].count, 2);
    // Valid input has to be silent, otherwise the counts of one error in the other tests would
    // prove little.
    EXPECT_TRUE(Errors().empty());
}

} // namespace
} // namespace ih::test
