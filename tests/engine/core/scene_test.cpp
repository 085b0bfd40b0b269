/*
 * Checks the ways of switching scenes: in the background with activation held back, deferred to
 * the end of the frame, and by a name that does not exist. The tests start in a scene named
 * "test", run frames, and look at the active scene's name and at which objects can still be found.
 */
#include "Probe.h"
#include "TestWorld.h"

#include "engine/core/Scene.h"

namespace ih::test {
namespace {

using SceneTest = TestWorld;

TEST_F(SceneTest, BackgroundLoadWaitsForActivation) {
    std::vector<std::string> changes;
    // The id is kept because the event outlives this test and the lambda refers to a local vector;
    // it is removed at the end.
    uint64_t id = SceneManager::activeSceneChanged().Add(
        [&](const std::string& previous, Scene* next) { changes.push_back(previous + "->" + next->name()); });
    GameObject::Create("old");
    auto op = SceneManager::LoadSceneAsync("Level");
    op->SetAllowSceneActivation(false);
    Frames(10);
    // Progress stops at 0.9 while activation is withheld, and the old scene stays in use.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::activeScene()->name(), "test");
    EXPECT_NE(GameObject::Find("old"), nullptr);
    op->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(SceneManager::activeScene()->name(), "Level");
    EXPECT_EQ(GameObject::Find("old"), nullptr);
    EXPECT_NE(GameObject::Find("Spawner"), nullptr);
    EXPECT_EQ(changes, (std::vector<std::string>{"test->Level"}));
    SceneManager::activeSceneChanged().Remove(id);
}

TEST_F(SceneTest, LoadOfAnUnknownSceneLogsOneErrorAndKeepsTheCurrentScene) {
    GameObject::Create("still-here");
    SceneManager::LoadScene("NoSuchScene");
    Frames(1);
    EXPECT_NE(GameObject::Find("still-here"), nullptr);
    int errors = 0;
    // Counts the errors as well as looking for the name, so a second report of the same failure
    // would fail the test.
    for (auto& e : Debug::captured())
        if (e.level == LogLevel::Error) {
            errors++;
            EXPECT_NE(e.text.find("NoSuchScene"), std::string::npos);
        }
    EXPECT_EQ(errors, 1);
}

TEST_F(SceneTest, DeferredLoadHappensAtTheEndOfTheFrame) {
    SceneManager::LoadScene("Level");
    EXPECT_EQ(SceneManager::activeScene()->name(), "test");
    Frames(1);
    EXPECT_EQ(SceneManager::activeScene()->name(), "Level");
}

} // namespace
} // namespace ih::test
