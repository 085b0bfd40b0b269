#pragma once
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace ih::test {

/// A fresh headless world with a 1280 × 720 screen, the real input module in the loop and helpers
/// to build widgets in code. Pointers are posted through Input as the platform or a script would.
class UiWorld : public ::testing::Test {
protected:
    void SetUp() override {
        AssetDatabase::SetRoot("assets");
        SceneManager::CreateEmptyScene("ui-test");
        Debug::SetEchoToStderr(false);
        Debug::ClearCapture();
        Screen::SetSize(1280, 720);
        Input::Reset();
        EventSystem::Reset();
        UiSystem::Get().SetInput(nullptr);
        EngineLoop::AddSystem(&m_input);
    }
    void TearDown() override {
        EngineLoop::RemoveSystem(&m_input);
        EngineLoop::Shutdown();
        Input::Reset();
        EventSystem::Reset();
        Debug::SetEchoToStderr(true);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            EngineLoop::RunFrame(1.0 / 30.0);
    }

    /// A screen canvas designed at 1280 × 720.
    static GameObject* MakeCanvas(const char* name = "Canvas", int order = 0) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        Canvas* c = go->AddComponent<Canvas>();
        c->sortingOrder = order;
        return go;
    }
    /// A child rectangle with anchors at `anchor`, its pivot at `pivot`.
    static GameObject* MakeRect(const char* name, GameObject* parent, Vec2 pos, Vec2 size,
                                Vec2 anchor = Vec2(0.5f), Vec2 pivot = Vec2(0.5f)) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return go;
    }
    template <class W> static W* MakeWidget(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
        GameObject* go = MakeRect(name, parent, pos, size);
        go->AddComponent<Image>();
        return go->AddComponent<W>();
    }

    /// A press and release at a screen point, through the input module (two frames apart at least).
    static void Click(Vec2 at, int finger = 1) {
        Input::PostPointerDown(finger, at);
        Frames(1);
        Input::PostPointerUp(finger, at);
        Frames(1);
    }
    static Vec2 Centre(GameObject* go) {
        UiSystem::Get().Layout();
        UiRect r = go->GetComponent<RectTransform>()->screenRect();
        return Vec2(r.x + r.width / 2, r.y + r.height / 2);
    }

    InputSystem m_input;
};

} // namespace ih::test
