#pragma once
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/framework/MonoCached.h"
#include "game/pools/ObjectPoolerBase.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ih::test {

/// On the fixture templates: counts its callbacks and, as a MonoCached, joins the tick lists like
/// the game's pooled projectiles do.
class PoolProbe final : public MonoCached {
    IH_COMPONENT(PoolProbe)
public:
    int enables = 0, awakes = 0, preparedAhead = 0;
    /// Every callback in order, a digit each (1 Awake, 2 OnEnable, 3 OnDisable), most recent last.
    uint64_t calls = 0;
    /// Its object's name ended in "(Clone)" when it woke.
    bool wokeAsClone = false;
    /// Probes switched on when this one last was, itself included.
    int onTogether = 0;
    static inline int on = 0;
    void Awake() override {
        awakes++;
        calls = calls * 10 + 1;
        const std::string& n = gameObject()->name();
        wokeAsClone = n.size() >= 7 && n.compare(n.size() - 7, 7, "(Clone)") == 0;
    }
    void PrepareAhead() override { preparedAhead++; }
    void OnEnable() override {
        MonoCached::OnEnable();
        enables++;
        calls = calls * 10 + 2;
        onTogether = ++on;
    }
    void OnDisable() override {
        MonoCached::OnDisable();
        calls = calls * 10 + 3;
        on--;
    }
};

/// A fresh scene per test over the pool fixture (templates A, B, C, BigExplosion, PoolParent).
class PoolWorld : public ::testing::Test {
protected:
    void SetUp() override {
        AssetDatabase::SetRoot("tests/game/pools/fixture");
        SceneManager::CreateEmptyScene("test");
        Random::InitState(77);
        Debug::SetEchoToStderr(false);
        Debug::ClearCapture();
    }
    void TearDown() override {
        EngineLoop::Shutdown();
        Debug::SetEchoToStderr(true);
    }
    /// An awakened pooler over the given (tag, template, size, weight) pools.
    static std::shared_ptr<ObjectPoolerBase> MakePooler(std::vector<ObjectPoolerBase::Pool> pools,
                                                        const std::string& name = "TestPooler") {
        auto p = std::make_shared<ObjectPoolerBase>();
        p->SetName(name);
        p->pools = std::move(pools);
        p->AwakePooler();
        return p;
    }
    static ObjectPoolerBase::Pool P(const std::string& tag, int size, int weight = 10) {
        return {tag, TemplateRef{tag}, size, weight};
    }
};

} // namespace ih::test
