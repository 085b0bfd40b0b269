#pragma once
#include "SessionFixture.h"

#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "game/services/GoogleAdmobHandler.h"
#include "game/session/GeneralGameUIHolder.h"
#include "game/session/PlayerSessionHandler.h"
#include "game/session/TaskWindow.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/PlayerHandler.h"
#include "game/vehicle/Truck.h"
#include "game/weapons/EntityCondition.h"

namespace ih::test {

/// The real chase scene on a fresh data folder: a first-level session, the following camera, no
/// advert playing. StartChase loads it and confirms the task window as a player would.
class ChaseFixture : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        LayerMask::LoadNames("assets/project.json");
        Input::Reset();
        Physics::SetGravity(Vec3(0, -9.81f, 0));
        PlayerSessionHandler::SessionComplexity = GameEnums::SessionComplexity::Low;
        PlayerSessionHandler::currentSessionData = PlayerSessionData();
        PlayerSessionHandler::taskWindowConfirmed = false;
        PlayerHandler::staticCamera = false;
        GoogleAdmobHandler::isPlaying = false;
    }
    void TearDown() override {
        Input::Reset();
        PlayerHandler::staticCamera = false;
        SessionFixture::TearDown();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            EngineLoop::RunFrame(1.0 / 30.0);
    }

    /// Loads the chase and confirms the task window once its OK shows; false if anything is missing.
    bool StartChase() {
        if (!SceneManager::LoadSceneNow("GeneralGameState")) return false;
        Frames(2);
        session = PlayerSessionHandler::Live();
        ui = GeneralGameUIHolder::Instance();
        TaskWindow* w = ui->windows.taskWindow.Get();
        if (!session || !w || !w->okButton) return false;
        // OK shows after two real seconds.
        Frames(int(TaskWindow::kOkDelaySeconds * 30) + 2);
        if (!w->okButton->gameObject()->activeInHierarchy()) return false;
        w->okButton->Press();
        Frames(1);
        return session->sessionRunning();
    }

    Player* controller() const { return PlayerHandler::PlayerInstance.Get(); }
    EntityCondition* condition() const { return controller()->truck->trucksCondition.Get(); }

    PlayerSessionHandler* session = nullptr;
    GeneralGameUIHolder* ui = nullptr;
};

} // namespace ih::test
