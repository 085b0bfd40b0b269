#pragma once
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/framework/MonoCached.h"
#include "game/pools/ObjectPoolerBase.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ih::test {

/// On the fixture templates: counts its enables and, as a MonoCached, joins the tick lists like
/// the game's pooled projectiles do.
class PoolProbe final : public MonoCached {
    IH_COMPONENT(PoolProbe)
public:
    int enables = 0, awakes = 0, preparedAhead = 0;
    void Awake() override { awakes++; }
    void PrepareAhead() override { preparedAhead++; }
    void OnEnable() override {
        MonoCached::OnEnable();
        enables++;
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
