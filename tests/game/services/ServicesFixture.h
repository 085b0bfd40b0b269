#pragma once
#include "../session/SessionFixture.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "game/services/ServicesMessages.h"

#include <vector>

namespace ih::test {

/// SessionFixture plus a recorder for the player messages and a way to run frames.
class ServicesFixture : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        Messages().clear();
        ServicesMessages::SetSink([](ServiceMessage m) { Messages().push_back(m); });
    }
    void TearDown() override {
        ServicesMessages::SetSink(nullptr);
        SessionFixture::TearDown();
    }
    static std::vector<ServiceMessage>& Messages() {
        static std::vector<ServiceMessage> m;
        return m;
    }
    /// Runs frames of 1/30 s (game and real time) for about `seconds`.
    static void RunSeconds(double seconds) {
        for (int i = 0, n = int(seconds * 30 + 0.5); i < n; ++i)
            EngineLoop::RunFrame(1.0 / 30.0);
    }
    template <class T> static T* Spawn(const char* name) {
        GameObject* go = GameObject::Create(name);
        return go->AddComponent<T>();
    }
};

} // namespace ih::test
