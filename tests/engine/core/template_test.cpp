/*
 * Checks what cloning a template or loading a scene builds from the fixture files: names,
 * references between objects, overrides on nested instances, callback order and error reports.
 * Clone looks a template up by name and instantiates it, and the tests then inspect the Probe
 * components on the result. Probe's log is static and is emptied before each test, and layer names
 * are loaded there too, as one test looks up a layer by name.
 */
#include "Probe.h"
#include "TestWorld.h"

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace ih::test {
IH_REGISTER_COMPONENT(Probe);
IH_REGISTER_ASSET(FixtureData);

namespace {

class TemplateTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Probe::log.clear();
        // The path is relative, so the tests depend on the directory they are started from.
        LayerMask::LoadNames("tests/fixtures/core/project.json");
    }
    GameObject* Clone(const char* name) { return Instantiate(AssetDatabase::FindTemplate(name)); }
};

TEST_F(TemplateTest, CloneIsNamedAfterItsRootAndResolvesItsOwnReferences) {
    GameObject* a = Clone("Cart");
    GameObject* b = Clone("Cart");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name(), "CartRoot(Clone)");
    EXPECT_EQ(a->tag(), "Player");
    auto* pa = a->GetComponent<Probe>();
    auto* pb = b->GetComponent<Probe>();
    // Looks the wheel up by path in the same clone, so a reference left pointing into the template
    // or another clone would not match.
    EXPECT_EQ(pa->target.Get(), a->transform()->Find("Axle/Left")->gameObject());
    EXPECT_EQ(pb->target.Get(), b->transform()->Find("Axle/Left")->gameObject()) << "each clone its own";
    EXPECT_EQ(pa->probe.Get(), a->transform()->Find("Axle/Right")->gameObject()->GetComponent<Probe>());
    ASSERT_TRUE(pa->data);
    EXPECT_EQ(pa->data->value, 42);
    // Compares the two references, not just the values: both clones refer to one asset.
    EXPECT_EQ(pa->data, pb->data) << "data assets are shared";
}

TEST_F(TemplateTest, ClonesCarryTheRootObjectsNameElseTheTemplatesName) {
    // Two templates may build objects of one name, so that each pool gets its own back by name.
    struct Case {
        const char* templateName;
        // Wheel and SpareWheel have different template names but give the same clone name, taken
        // from the root object. Unnamed shows the fallback to the template's own name.
        const char* cloneName;
    } cases[] = {{"Wheel", "Wheel(Clone)"}, {"SpareWheel", "Wheel(Clone)"}, {"Unnamed", "Unnamed(Clone)"}};
    for (const Case& c : cases) {
        GameObject* go = Clone(c.templateName);
        ASSERT_TRUE(go) << c.templateName;
        EXPECT_EQ(go->name(), c.cloneName) << c.templateName;
    }
}

TEST_F(TemplateTest, NestedInstancesTakeOverrides) {
    GameObject* cart = Clone("Cart");
    Transform* left = cart->transform()->Find("Axle/Left");
    Transform* right = cart->transform()->Find("Axle/Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->localPosition().x, -1.f);
    EXPECT_EQ(left->gameObject()->layer(), LayerMask::NameToLayer("Ground"));
    EXPECT_EQ(left->GetComponent<Probe>()->label, "wheel");
    auto* rp = right->GetComponent<Probe>();
    EXPECT_EQ(rp->label, "right wheel") << "the override edits the instance's component";
    EXPECT_EQ(rp->speed, 1.5f) << "fields the override does not name keep the template's values";
    std::vector<Probe*> probes;
    right->gameObject()->GetComponents(probes);
    // One Probe, not two: the override must change the component already there rather than add
    // another beside it.
    EXPECT_EQ(probes.size(), 1u);
    // The Rim is switched off in the right wheel alone; the left one, checked next, must stay on.
    EXPECT_FALSE(right->Find("Rim")->gameObject()->activeSelf());
    EXPECT_TRUE(left->Find("Rim")->gameObject()->activeSelf());
}

TEST_F(TemplateTest, CreationCallbacksRunDuringTheCloneAndEnableOnlyIfActive) {
    GameObject* cart = Clone("Cart");
    auto* hidden = cart->transform()->Find("Hidden")->gameObject()->GetComponent<Probe>();
    auto* root = cart->GetComponent<Probe>();
    EXPECT_EQ(root->awakes, 1);
    EXPECT_EQ(root->enables, 1);
    EXPECT_EQ(hidden->awakes, 0) << "an inactive object wakes when first activated";
    EXPECT_EQ(hidden->enables, 0);
    ASSERT_FALSE(Probe::log.empty());
    EXPECT_EQ(Probe::log.front(), "cart.Awake") << "callbacks run root first, after all fields are read";
}

TEST_F(TemplateTest, UnresolvedReferenceIsReportedWithFileAndField) {
    GameObject* go = Clone("BrokenRef");
    ASSERT_TRUE(go);
    // A reference that cannot be resolved reads null, but the clone is still made and returned.
    EXPECT_FALSE(go->GetComponent<Probe>()->target);
    bool found = false;
    for (auto& e : Debug::captured())
        if (e.level == LogLevel::Error && e.text.find("BrokenRef.json") != std::string::npos &&
            e.text.find("target") != std::string::npos)
            found = true;
    EXPECT_TRUE(found);
}

TEST_F(TemplateTest, SceneReferencesResolveAcrossRoots) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
    GameObject* spawner = GameObject::Find("Spawner");
    ASSERT_TRUE(spawner);
    auto* p = spawner->GetComponent<Probe>();
    // The Spawner and the Cart are separate roots, so the reference can be resolved only with the
    // whole scene in view.
    EXPECT_EQ(p->target.Get(), GameObject::Find("Cart/Axle/Left"));
    EXPECT_EQ(p->prefab.name, "Cart");
    EXPECT_EQ(GameObject::Find("Cart")->name(), "Cart") << "a scene instance keeps its authored name";
}

TEST_F(TemplateTest, MissingTemplateYieldsNullAndAnError) {
    EXPECT_EQ(Instantiate(TemplateRef{"NoSuchTemplate"}), nullptr);
    ASSERT_FALSE(Debug::captured().empty());
    // The last entry captured must be the error about this failed call, whatever was logged
    // earlier.
    EXPECT_EQ(Debug::captured().back().level, LogLevel::Error);
}

} // namespace
} // namespace ih::test
