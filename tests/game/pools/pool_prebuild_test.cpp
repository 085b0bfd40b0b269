#include "PoolWorld.h"

#include "engine/core/Scene.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace ih::test {
namespace {

using Clock = std::chrono::steady_clock;

// Pools built ahead while a load is held, then an awakening once the scene is in.
class PoolPrebuildTest : public PoolWorld {
protected:
    void SetUp() override {
        PoolWorld::SetUp();
        pooler = std::make_shared<ObjectPoolerBase>();
        pooler->SetName("AheadPooler");
        pooler->parentInScenePrefab = TemplateRef{"PoolParent"};
        pooler->pools = {P("A", 3), P("B", 2)};
    }
    void TearDown() override {
        SceneManager::SetScenePreparer("Ahead", nullptr);
        PoolWorld::TearDown();
    }
    // Starts the held load of "Ahead" with this pooler as its preparer and runs menu frames.
    // With `starved`, every call is past its deadline (one object per menu frame).
    std::shared_ptr<AsyncOperation> HoldAheadFor(int frames, bool starved = false) {
        SceneManager::SetScenePreparer("Ahead", [this, starved](Scene* staged, Clock::time_point deadline) {
            preparerCalls++;
            return pooler->Prebuild(staged, starved ? Clock::now() - std::chrono::seconds(1) : deadline);
        });
        auto op = SceneManager::LoadSceneAsync("Ahead");
        op->SetAllowSceneActivation(false);
        for (int i = 0; i < frames; ++i)
            EngineLoop::RunFrame(0.02);
        return op;
    }
    std::shared_ptr<ObjectPoolerBase> pooler;
    int preparerCalls = 0;
};

TEST_F(PoolPrebuildTest, ObjectsBuiltAheadAreWokenByTheAwakeningInsteadOfCloned) {
    auto op = HoldAheadFor(5);
    EXPECT_GT(preparerCalls, 0);
    EXPECT_EQ(pooler->prebuiltCount(), 5u);
    EXPECT_EQ(SceneManager::activeScene()->name(), "test") << "the held scene stays out";
    op->SetAllowSceneActivation(true);
    EngineLoop::RunFrame(0.02);
    ASSERT_EQ(SceneManager::activeScene()->name(), "Ahead");
    EXPECT_NE(GameObject::Find("AheadRoot"), nullptr) << "the scene's own objects are built as well";
    // The document's objects come first, as when the pools are cloned at the scene's start:
    // searches of the scene (its singletons) meet them before the pooled ones.
    Scene* scene = SceneManager::activeScene();
    ASSERT_FALSE(scene->rootObjects().empty());
    EXPECT_EQ(scene->rootObjects().front()->name(), "AheadRoot");
    EXPECT_EQ(scene->objects().front()->name(), "AheadRoot");
    // Asleep until the awakening; only the first of each pool's clones was asked to load ahead
    // (its siblings load the same things).
    int probes = 0, prepared = 0;
    for (const auto& go : scene->objects())
        if (PoolProbe* p = go->GetComponent<PoolProbe>()) {
            probes++;
            EXPECT_EQ(p->awakes + p->enables, 0) << "nothing of a pooled object runs before its awakening";
            prepared += p->preparedAhead;
        }
    EXPECT_EQ(probes, 5);
    EXPECT_EQ(prepared, 2);
    const size_t objects = SceneManager::activeScene()->objectCount();

    pooler->AwakePooler();
    EXPECT_EQ(SceneManager::activeScene()->objectCount(), objects) << "woken, not cloned again";
    EXPECT_EQ(pooler->prebuiltCount(), 0u);
    ASSERT_NE(pooler->parentInScene.Get(), nullptr);
    EXPECT_TRUE(pooler->parentInScene->activeSelf());
    EXPECT_EQ(scene->rootObjects().back(), pooler->parentInScene.Get());
    for (const char* tag : {"A", "B"}) {
        const PoolQueue* q = pooler->FindQueue(tag);
        ASSERT_NE(q, nullptr);
        for (size_t i = 0; i < q->size(); ++i) {
            GameObject* go = q->At(i);
            EXPECT_EQ(go->name(), tag) << "clones carry the template's name";
            EXPECT_FALSE(go->activeSelf());
            EXPECT_EQ(go->transform()->parent(), pooler->parentInScene->transform());
            EXPECT_EQ(go->GetComponent<PoolProbe>()->calls, 0u) << "left asleep by the awakening";
        }
    }
    EXPECT_EQ(pooler->asleepCount(), 5u);
    EXPECT_EQ(pooler->FindQueue("A")->size(), 3u);
    GameObject* spawned = pooler->Spawn("A", Vec3(1, 2, 3), Quat(1, 0, 0, 0));
    ASSERT_NE(spawned, nullptr);
    EXPECT_TRUE(spawned->activeInHierarchy());
    EXPECT_EQ(spawned->GetComponent<PoolProbe>()->calls, 1232u) << "woken and switched off, then spawned";
    EXPECT_EQ(pooler->asleepCount(), 4u);
    // The rest wake as they would have at the awakening: a queue at a time, all of it switched on
    // together, then off.
    const int onBefore = PoolProbe::on;
    EXPECT_EQ(pooler->WakeAsleep(1), 2u) << "the rest of A's queue, one object per hierarchy";
    EXPECT_EQ(pooler->asleepCount(), 2u);
    EXPECT_EQ(PoolProbe::on, onBefore);
    EXPECT_EQ(pooler->FindQueue("A")->At(1)->GetComponent<PoolProbe>()->onTogether, onBefore + 2);
    EXPECT_EQ(pooler->WakeAsleep(SIZE_MAX), 2u);
    EXPECT_EQ(pooler->asleepCount(), 0u);
    EXPECT_EQ(pooler->WakeAsleep(SIZE_MAX), 0u);
    for (const char* tag : {"A", "B"}) {
        const PoolQueue* q = pooler->FindQueue(tag);
        for (size_t i = 0; i < q->size(); ++i) {
            const PoolProbe* p = q->At(i)->GetComponent<PoolProbe>();
            if (q->At(i) == spawned) continue;
            EXPECT_EQ(p->calls, 123u) << tag << " " << i;
            EXPECT_TRUE(p->wokeAsClone) << "woken under its clone's name, as when cloned";
            EXPECT_FALSE(q->At(i)->activeSelf());
            EXPECT_EQ(q->At(i)->name(), tag);
        }
    }
}

// Play pressed before the build ahead is through: what was built is woken, only the rest is
// cloned, and nothing built ahead is left lying in the scene.
TEST_F(PoolPrebuildTest, ABuildCutShortIsUsedAndOnlyTheRestCloned) {
    auto op = HoldAheadFor(4, true);
    const size_t ready = pooler->prebuiltCount();
    ASSERT_GT(ready, 0u);
    ASSERT_LT(ready, 5u);
    op->SetAllowSceneActivation(true);
    EngineLoop::RunFrame(0.02);
    ASSERT_EQ(SceneManager::activeScene()->name(), "Ahead");
    const size_t objects = SceneManager::activeScene()->objectCount();
    pooler->AwakePooler();
    EXPECT_EQ(SceneManager::activeScene()->objectCount(), objects + (5 - ready));
    size_t queued = 0;
    for (const char* tag : {"A", "B"}) {
        const PoolQueue* q = pooler->FindQueue(tag);
        ASSERT_NE(q, nullptr);
        queued += q->size();
        for (size_t i = 0; i < q->size(); ++i) {
            GameObject* go = q->At(i);
            EXPECT_EQ(go->name(), tag);
            EXPECT_EQ(go->transform()->parent(), pooler->parentInScene->transform());
            // Built ahead: asleep until taken; cloned: woken the moment it was made.
            const size_t builtAhead = tag[0] == 'A' ? std::min<size_t>(ready, 3) : ready > 3 ? ready - 3 : 0;
            EXPECT_EQ(go->GetComponent<PoolProbe>()->calls, i < builtAhead ? 0u : 123u) << tag << " " << i;
        }
    }
    EXPECT_EQ(queued, 5u);
    pooler->WakeAsleep(SIZE_MAX);
    for (const char* tag : {"A", "B"}) {
        const PoolQueue* q = pooler->FindQueue(tag);
        for (size_t i = 0; i < q->size(); ++i)
            EXPECT_EQ(q->At(i)->GetComponent<PoolProbe>()->calls, 123u) << tag << " " << i;
    }
    int probes = 0;
    for (const auto& go : SceneManager::activeScene()->objects())
        probes += go->GetComponent<PoolProbe>() != nullptr;
    EXPECT_EQ(probes, 5) << "every object built ahead is in a pool";
}

// The load never let in: the awakening in another scene clones afresh and nothing built ahead
// is handed out.
TEST_F(PoolPrebuildTest, AnAwakeningElsewhereClonesAfreshAndForgetsWhatWasBuiltAhead) {
    HoldAheadFor(5);
    ASSERT_EQ(pooler->prebuiltCount(), 5u);
    const size_t before = SceneManager::activeScene()->objectCount();
    pooler->AwakePooler();
    EXPECT_EQ(SceneManager::activeScene()->objectCount(), before + 6) << "a parent and five clones";
    EXPECT_EQ(pooler->prebuiltCount(), 0u);
    const PoolQueue* q = pooler->FindQueue("A");
    ASSERT_NE(q, nullptr);
    for (size_t i = 0; i < q->size(); ++i)
        EXPECT_EQ(q->At(i)->scene(), SceneManager::activeScene());
}

// What each pooled object has been through, in queue order: name, callbacks, whether it woke
// under its clone's name, switched on, under the pool's parent.
std::vector<std::string> Trails(const ObjectPoolerBase& pooler) {
    std::vector<std::string> out;
    for (const std::string& tag : pooler.tags) {
        const PoolQueue* q = pooler.FindQueue(tag);
        for (size_t i = 0; q && i < q->size(); ++i) {
            GameObject* go = q->At(i);
            const PoolProbe* p = go ? go->GetComponent<PoolProbe>() : nullptr;
            if (!p) continue;
            const Transform* parent = go->transform()->parent();
            out.push_back(tag + ": " + go->name() + " " + std::to_string(p->calls) +
                          (p->wokeAsClone ? " clone" : "") + (go->activeSelf() ? " on" : " off") +
                          (parent && parent == pooler.parentInScene->transform() ? " pooled" : " out"));
        }
    }
    return out;
}

// The same spawns, given back and cycled, on a pooler cloned at its awakening and on one whose
// objects were built ahead and wake late (when taken, or a share at a time in between): every
// object goes through the same callbacks in the same order and ends in the same state.
TEST_F(PoolPrebuildTest, APooledObjectWokenLateGoesThroughWhatOneWokenAtTheAwakeningDoes) {
    struct Case {
        const char* name;
        size_t wokenBeforeTheSpawns; // objects woken between the awakening and the first spawn
    };
    const Case cases[] = {{"every one taken asleep", 0}, {"some woken first", 2}, {"all woken first", 100}};
    auto play = [](ObjectPoolerBase& p, size_t wakeFirst) {
        p.WakeAsleep(wakeFirst);
        std::vector<GameObject*> out;
        for (int i = 0; i < 4; ++i) // past the pool's size: the first comes round again
            out.push_back(p.Spawn("A", Vec3(float(i), 0, 0), Quat(1, 0, 0, 0)));
        GameObject* kept = p.PermanentSpawn("B");
        p.WakeAsleep(1);
        EngineLoop::RunFrame(0.02);
        p.ReturnToPool(kept, "B");
        p.GiveBack(out[0], "A");
        GameObject* out2 = p.PermanentSpawn("B");
        p.WakeAsleep(SIZE_MAX);
        EngineLoop::RunFrame(0.02);
        const PoolProbe* probe = out2->GetComponent<PoolProbe>();
        return out2->name() + " " + std::to_string(probe->calls) + (out2->activeSelf() ? " on" : " off");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneManager::CreateEmptyScene("test");
        auto cloned = std::make_shared<ObjectPoolerBase>();
        cloned->SetName("AheadPooler");
        cloned->parentInScenePrefab = TemplateRef{"PoolParent"};
        cloned->pools = pooler->pools;
        cloned->AwakePooler();
        ASSERT_EQ(cloned->asleepCount(), 0u) << "nothing was built ahead for it";
        const std::string takenEarly = play(*cloned, c.wokenBeforeTheSpawns);
        const std::vector<std::string> early = Trails(*cloned);
        ASSERT_EQ(early.size(), 4u) << "one B is out";

        auto op = HoldAheadFor(5);
        op->SetAllowSceneActivation(true);
        EngineLoop::RunFrame(0.02);
        ASSERT_EQ(SceneManager::activeScene()->name(), "Ahead");
        pooler->AwakePooler();
        ASSERT_EQ(pooler->asleepCount(), 5u);
        EXPECT_EQ(play(*pooler, c.wokenBeforeTheSpawns), takenEarly);
        EXPECT_EQ(pooler->asleepCount(), 0u);
        EXPECT_EQ(Trails(*pooler), early);
    }
}

// Past its deadline a call builds at most one more object, and the next calls go on from there.
TEST_F(PoolPrebuildTest, BuildingStopsAtTheDeadlineAndGoesOnAtTheNextCall) {
    Scene staged("Staged");
    int calls = 0;
    while (!pooler->Prebuild(&staged, Clock::now() - std::chrono::seconds(1)) && calls < 20) {
        calls++;
        EXPECT_LE(pooler->prebuiltCount(), size_t(calls));
    }
    EXPECT_GE(calls, 4);
    EXPECT_EQ(pooler->prebuiltCount(), 5u);
    EXPECT_EQ(staged.objectCount(), 6u);
    EXPECT_TRUE(pooler->Prebuild(&staged, Clock::now())) << "a finished build stays finished";
    EXPECT_EQ(staged.objectCount(), 6u);
}

} // namespace
} // namespace ih::test
