/*
 * Checks the object pooler through its public calls: awakening clones the templates, cycling
 * spawns rotate through a pool, and permanent spawns take an object out until it is given back.
 * Each test wakes a pooler from entries of tag, size and weight, then reads queue sizes, object
 * state and the captured log. Several tests end by requiring an empty log, so an unexpected
 * message fails them too. The last two tests change scenes, to show what a pooler yields once its
 * objects are gone and in which order the holder wakes its poolers.
 */
#include "PoolWorld.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "game/data/Data.h"
#include "game/pools/ObjectPoolersHolder.h"

#include <gmock/gmock.h>
#include <map>

namespace ih {
IH_REGISTER_COMPONENT(test::PoolProbe);
namespace {

using ::testing::ElementsAre;
using PoolsTest = test::PoolWorld;

// Walks the whole queue and counts the entries that point at go. The size alone shows that there
// is an extra entry, but not whose it is.
int CountOf(const PoolQueue& q, GameObject* go) {
    int n = 0;
    for (size_t i = 0; i < q.size(); ++i)
        n += q.At(i) == go;
    return n;
}

// Clones hang under the parent in pool order, so children 0 to 2 belong to the pool of 3 and child
// 3 to the pool of 1.
TEST_F(PoolsTest, AwakeningClonesEachTemplateUnderOneParentSwitchedOff) {
    auto pooler = MakePooler({P("BigExplosion", 3), P("A", 1)});
    GameObject* parent = pooler->parentInScene.Get();
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->name(), "TestPooler") << "no parent template: an empty object named after the pooler";
    ASSERT_EQ(parent->transform()->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        GameObject* clone = parent->transform()->GetChild(i)->gameObject();
        EXPECT_EQ(clone->name(), i < 3 ? "BigExplosion" : "A") << "clones carry the template's name";
        EXPECT_FALSE(clone->activeSelf());
        // A count of 1 on an object that is now inactive shows that it was enabled before it was
        // switched off, and not again since.
        EXPECT_EQ(clone->GetComponent<test::PoolProbe>()->enables, 1) << "woken once, at cloning";
    }
    EXPECT_THAT(pooler->tags, ElementsAre("BigExplosion", "A"));
    // No weight is passed, so both pools take the same default: 20 over two pools is 10 each.
    EXPECT_EQ(pooler->totalWeight, 20);

    // With a parent template the parent is itself a clone and carries the "(Clone)" suffix, unlike
    // the pooled objects, which keep the bare template name.
    auto withParent = std::make_shared<ObjectPoolerBase>();
    withParent->parentInScenePrefab = TemplateRef{"PoolParent"};
    withParent->AwakePooler();
    EXPECT_EQ(withParent->parentInScene->name(), "PoolParent(Clone)");
}

// Each spawn gets its own x and yaw, so the values show which call last moved an object: the call
// with i = 3 sets x = 3 and a yaw of 3 * 90 = 270 degrees.
TEST_F(PoolsTest, CyclingSpawnsComeRoundAgainAfterSizeSpawns) {
    auto pooler = MakePooler({P("A", 3)});
    std::vector<GameObject*> got;
    for (int i = 0; i < 4; ++i)
        got.push_back(pooler->Spawn("A", Vec3(float(i), 0, 0), Math::Euler(0, 90.f * float(i), 0)));
    EXPECT_NE(got[0], got[1]);
    EXPECT_NE(got[1], got[2]);
    EXPECT_EQ(got[3], got[0]) << "the fourth spawn of a pool of 3 takes the first object again";
    EXPECT_EQ(got[3]->transform()->position(), Vec3(3, 0, 0)) << "moved to the new place";
    // The angle has gone through a quaternion and back, hence a tolerance instead of an exact
    // match.
    EXPECT_NEAR(got[3]->transform()->eulerAngles().y, 270.f, 1e-3f);
    EXPECT_TRUE(got[3]->activeSelf());
    EXPECT_EQ(pooler->FindQueue("A")->size(), 3u) << "cycling spawns stay in the rotation";

    // Without a place the object stays where it was.
    GameObject* next = pooler->Spawn("A");
    // got[0] was used by the fourth spawn, so got[1] is next in turn, still at the x = 1 of its
    // own spawn.
    EXPECT_EQ(next, got[1]);
    EXPECT_EQ(next->transform()->position(), Vec3(1, 0, 0));
}

// A permanent spawn removes the queue entry, so two of them empty a pool of 2. The caller then
// holds the object until it is returned.
TEST_F(PoolsTest, PermanentSpawnsLeaveThePoolUntilGivenBack) {
    auto pooler = MakePooler({P("A", 2)});
    GameObject* first = pooler->PermanentSpawn("A");
    GameObject* second = pooler->PermanentSpawn("A");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(pooler->FindQueue("A")->size(), 0u);

    // Moved under another parent first; otherwise the parent check below would pass even if the
    // return did not reparent the object.
    GameObject* mount = GameObject::Create("Mount");
    first->transform()->SetParent(mount->transform());
    pooler->ReturnToPool(first, "A");
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform()->parent(), pooler->parentInScene->transform());
    // The second object is still out, so the queue holds only the first. Taking it empties the
    // pool again, which the next check relies on.
    EXPECT_EQ(pooler->PermanentSpawn("A"), first) << "the third permanent spawn returns the first object";

    EXPECT_EQ(pooler->PermanentSpawn("A"), nullptr) << "an exhausted pool yields nothing";
    EXPECT_THAT(Debug::captured().back().text, "TestPooler: the pool A is empty");
}

// A cycling spawn leaves its object in the queue, and ReturnToPool adds an entry even so: 2 + 1 =
// 3 entries, two of them for the same object. Callers that may hold a cycled object get a single
// entry with GiveBack, as the next test shows.
TEST_F(PoolsTest, GivingBackACycledObjectLeavesTwoEntriesOfIt) {
    auto pooler = MakePooler({P("A", 2)});
    GameObject* go = pooler->Spawn("A", Vec3(0), Quat(1, 0, 0, 0));
    pooler->ReturnToPool(go, "A");
    const PoolQueue* q = pooler->FindQueue("A");
    EXPECT_EQ(q->size(), 3u);
    EXPECT_EQ(CountOf(*q, go), 2);
    EXPECT_TRUE(Debug::captured().empty());
}

TEST_F(PoolsTest, GiveBackListsEachObjectOnceWhicheverWayItWasTaken) {
    auto pooler = MakePooler({P("A", 2)});
    GameObject* mount = GameObject::Create("Mount");
    GameObject* cycled = pooler->Spawn("A", Vec3(0), Quat(1, 0, 0, 0));
    GameObject* taken = pooler->PermanentSpawn("A");
    // The cycling spawn sends its object to the back of the rotation, so the permanent spawn must
    // take the other one. The checks below need two different objects.
    ASSERT_TRUE(cycled && taken && cycled != taken);
    for (GameObject* go : {cycled, taken}) {
        go->transform()->SetParent(mount->transform());
        pooler->GiveBack(go, "A");
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(go->transform()->parent(), pooler->parentInScene->transform());
    }
    const PoolQueue* q = pooler->FindQueue("A");
    // Before the loop the queue held one entry, for the cycled object. Giving that back adds
    // nothing and giving back the taken one adds its missing entry, so the size is 2 and not 3.
    EXPECT_EQ(q->size(), 2u);
    EXPECT_EQ(CountOf(*q, cycled), 1);
    EXPECT_EQ(CountOf(*q, taken), 1);
    pooler->GiveBack(cycled, "A");
    EXPECT_EQ(q->size(), 2u) << "given back twice, still listed once";
    EXPECT_TRUE(Debug::captured().empty());
}

// The weights 10 and 30 add up to 40, yet the first pool is expected to win 11 draws in 41, as
// when 0 to 40 are all equally likely and the extra value goes to the first pool.
TEST_F(PoolsTest, WeightedSpawnGivesTheFirstPoolOneExtraChance) {
    auto pooler = MakePooler({P("A", 1, 10), P("B", 1, 30)});
    const int draws = 200000;
    int a = 0, none = 0;
    for (int i = 0; i < draws; ++i) {
        GameObject* go = pooler->SpawnWeightedRandom(Vec3(0), Quat(1, 0, 0, 0));
        none += go == nullptr;
        a += go && go->name() == "A";
    }
    EXPECT_EQ(none, 0) << "every draw lands in a pool";
    // 11 / 41 is about 0.268. Over 200000 draws the standard deviation is about 0.001, so the
    // tolerance is roughly four of them, while 0.25 lies 0.018 away and would clearly fail.
    EXPECT_NEAR(double(a) / draws, 11.0 / 41.0, 0.004); // 10 / 40 would be 0.25
    // A pooler without pools has nothing to draw from and must answer null.
    EXPECT_EQ(MakePooler({})->SpawnWeightedRandom(Vec3(0), Quat(1, 0, 0, 0)), nullptr);
}

TEST_F(PoolsTest, RandomSpawnIsUniformOverThePools) {
    auto pooler = MakePooler({P("A", 1), P("B", 1), P("C", 1)});
    std::map<std::string, int> counts;
    for (int i = 0; i < 30000; ++i)
        counts[pooler->SpawnRandom(Vec3(0), Quat(1, 0, 0, 0))->name()]++;
    // A pool that is never drawn gets no key in the map and the loop below would skip it, so the
    // number of keys is checked first.
    ASSERT_EQ(counts.size(), 3u);
    // Each pool should get about 10000 of the 30000 draws; the tolerance allows 450 either way.
    for (auto& [tag, n] : counts)
        EXPECT_NEAR(n / 30000.0, 1.0 / 3.0, 0.015) << tag;
}

TEST_F(PoolsTest, MissingTagsAreLoggedExactlyOrSilently) {
    auto pooler = MakePooler({P("A", 1)});
    EXPECT_EQ(pooler->Spawn("TDR_Begin_1", Vec3(0), Quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(Debug::captured().empty()) << "the placed spawn says nothing";

    EXPECT_EQ(pooler->Spawn("TDR_Begin_1"), nullptr);
    EXPECT_EQ(pooler->PermanentSpawn("TurretGun1_Level0"), nullptr);
    // The outsider gets a parent of its own so that the last check can tell whether the failed
    // return moved it.
    GameObject* outsider = GameObject::Create("Outsider");
    GameObject* holder = GameObject::Create("Holder");
    outsider->transform()->SetParent(holder->transform());
    pooler->ReturnToPool(outsider, "Outsider");
    std::vector<std::string> lines;
    for (auto& e : Debug::captured())
        lines.push_back(e.text);
    // The texts are compared character for character and in call order. The spawn and return
    // messages are worded differently, so changing either in the pooler means changing it here.
    EXPECT_THAT(lines, ElementsAre("PoolDictionaty does not contain tag TDR_Begin_1",
                                   "PoolDictionaty does not contain tag TurretGun1_Level0",
                                   "<color=red> PoolDictionary does not contain tag Outsider </color>"));
    EXPECT_TRUE(outsider->activeSelf()) << "an object given back under an unknown tag is left as it is";
    EXPECT_EQ(outsider->transform()->parent(), holder->transform());
}

// The second A is dropped with its size and weight: 2 clones in all and a total weight of 10 + 20
// = 30, without its 90. The pool with no template keeps its weight and an empty queue.
TEST_F(PoolsTest, BrokenPoolsAreLoggedAndLeftOut) {
    auto pooler = MakePooler({P("A", 2, 10), P("A", 5, 90), P("Missing", 2, 20)});
    EXPECT_EQ(pooler->FindQueue("A")->size(), 2u) << "a tag used twice keeps its first pool";
    EXPECT_EQ(pooler->parentInScene->transform()->childCount(), 2);
    EXPECT_EQ(pooler->totalWeight, 30);
    EXPECT_EQ(pooler->FindQueue("Missing")->size(), 0u);
    // This spawn produces the third expected line, so it must come before the log is collected.
    EXPECT_EQ(pooler->Spawn("Missing"), nullptr);
    std::vector<std::string> lines;
    for (auto& e : Debug::captured())
        lines.push_back(e.text);
    EXPECT_THAT(
        lines,
        ElementsAre("TestPooler: pools[1]: tag A is used twice; only the first pool of that tag is kept",
                    "no template named \"Missing\"", "TestPooler: the pool Missing is empty"));
}

// A size below 1 is an authoring error, not a silently empty pool; a size far above anything
// authored (a typing slip such as 1e9) is cut to the bound rather than cloned until memory runs out.
TEST_F(PoolsTest, PoolSizesOutsideTheirBoundsAreLoggedAndKeptInBounds) {
    // The messages spell out the bound as 1024, so a change of kMaxSize needs a change of text
    // here.
    struct Case {
        int size;
        size_t clones;
        const char* line;
    } cases[] = {
        {-3, 0, "TestPooler: pools[0]: size -3 is below 1; the pool A stays empty"},
        {0, 0, "TestPooler: pools[0]: size 0 is below 1; the pool A stays empty"},
        {1000000000, size_t(ObjectPoolerBase::Pool::kMaxSize),
         "TestPooler: pools[0]: size 1000000000 is above 1024; the pool A gets 1024"},
    };
    for (const Case& c : cases) {
        // Cleared before each awakening, so that front() below is the first line of this case and
        // not of the one before.
        Debug::ClearCapture();
        auto pooler = MakePooler({P("A", c.size)});
        // Even a pool with a bad size gets a queue, so its tag is known and the pool is merely
        // empty.
        ASSERT_NE(pooler->FindQueue("A"), nullptr);
        EXPECT_EQ(pooler->FindQueue("A")->size(), c.clones) << c.size;
        ASSERT_FALSE(Debug::captured().empty()) << c.size;
        EXPECT_EQ(Debug::captured().front().text, c.line);
        EXPECT_EQ(Debug::captured().front().level, LogLevel::Error);
    }
    // The last case above logged an error, which would spoil the empty-log check below.
    Debug::ClearCapture();
    auto fine = MakePooler({P("A", ObjectPoolerBase::Pool::kMaxSize)});
    EXPECT_EQ(fine->FindQueue("A")->size(), size_t(ObjectPoolerBase::Pool::kMaxSize));
    EXPECT_TRUE(Debug::captured().empty()) << "the bound itself is allowed";
}

TEST_F(PoolsTest, TagsCanBeSetFromTheTemplateNames) {
    auto pooler = std::make_shared<ObjectPoolerBase>();
    pooler->pools = {{"Explosion", TemplateRef{"BigExplosion"}, 1, 10}, {"A", TemplateRef{"A"}, 1, 10}};
    // The result counts the tags that changed: "Explosion" becomes "BigExplosion", while "A"
    // already matches its template. The call comes before awakening, so the queue is then found
    // under the new tag.
    EXPECT_EQ(pooler->SetTagsAsPrefabsName(), 1);
    EXPECT_EQ(pooler->pools[0].tag, "BigExplosion");
    pooler->AwakePooler();
    GameObject* go = pooler->PermanentSpawn("BigExplosion");
    ASSERT_TRUE(go);
    pooler->ReturnToPool(go, go->name()); // given back under its own name, as the game does
    EXPECT_EQ(pooler->FindQueue("BigExplosion")->size(), 1u);
}

// The shared pointer keeps the pooler alive while its parent and clones go with the old scene.
// Spawning must then give null instead of a dead object, until a new awakening fills the pools in
// the current scene.
TEST_F(PoolsTest, APoolerOutlivingItsSceneYieldsNothingUntilWokenAgain) {
    auto pooler = MakePooler({P("A", 2)});
    SceneManager::CreateEmptyScene("next");
    EXPECT_EQ(pooler->parentInScene.Get(), nullptr);
    EXPECT_EQ(pooler->Spawn("A", Vec3(0), Quat(1, 0, 0, 0)), nullptr);
    pooler->AwakePooler();
    EXPECT_TRUE(pooler->Spawn("A", Vec3(0), Quat(1, 0, 0, 0)));
}

// Names of the active scene's root objects in the order in which the scene lists them, so a test
// can compare the whole sequence at once.
std::vector<std::string> RootNames() {
    std::vector<std::string> names;
    for (GameObject* go : SceneManager::activeScene()->rootObjects())
        names.push_back(go->name());
    return names;
}

TEST_F(PoolsTest, TheHolderWakesEachScenesPoolersInItsOrder) {
    // Nothing authored: each pooler comes from the asset of its own name; each pool parent is a
    // root object, so the roots show the order of awakening.
    auto* holder = GameObject::Create("Holder")->AddComponent<ObjectPoolersHolder>();
    holder->AwakeGeneralGameStatePoolers();
    EXPECT_EQ(Data::objectPoolersHolder(), holder);
    // The holder object was created first and so leads the list. "PoolParent(Clone)" stands for a
    // pooler that has a parent template; the other parents bear their pooler's name.
    EXPECT_THAT(RootNames(),
                ElementsAre("Holder", "BattleUnitPooler", "RoadPooler", "ObstaclePooler",
                            "StoneBlockagePooler", "PoolParent(Clone)", "EventPooler",
                            "TrucksFirePointPooler", "RoadBlocksFirePointPooler",
                            "HelicoptersFirePointPooler", "GunsPooler", "TrucksPooler", "EnemyPooler"));
    GameObject* boom = holder->EffectPooler->Spawn("BigExplosion", Vec3(0, 1, 0), Quat(1, 0, 0, 0));
    ASSERT_TRUE(boom);
    EXPECT_EQ(boom->name(), "BigExplosion");

    // Changing the scene takes the first holder with it, and the shared lookup must go back to
    // null before a new holder takes its place.
    SceneManager::CreateEmptyScene("menu");
    EXPECT_EQ(Data::objectPoolersHolder(), nullptr);
    auto* menuHolder = GameObject::Create("Holder")->AddComponent<ObjectPoolersHolder>();
    menuHolder->AwakeCustomizationGameStatePooler();
    EXPECT_EQ(Data::objectPoolersHolder(), menuHolder);
    // The customization state wakes just three poolers, in the same relative order as the general
    // state.
    EXPECT_THAT(RootNames(), ElementsAre("Holder", "TrucksFirePointPooler", "GunsPooler", "TrucksPooler"));
    EXPECT_TRUE(Debug::captured().empty());
}

} // namespace
} // namespace ih
