#pragma once
#include "engine/core/EngineLoop.h"
#include "engine/core/Object.h"
#include "engine/render/UiDrawList.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace ih {

class Canvas;
class Graphic;
class Transform;
class UiInput;

/// Runs the UI in the frame: after the input phase it lays out every canvas and routes pointers
/// and keys (EventSystem); before the renderer it lays out again and fills the overlay draw list.
/// Headless runs do everything but the drawing. Joins the loop when the library loads.
class UiSystem final : public EngineSystem {
public:
    /// After input (InputSystem::kOrder = -100), before the renderer (1000).
    static constexpr int kOrder = 900;
    static UiSystem& Get();
    ~UiSystem() override;

    int order() const override { return kOrder; }
    void PollInput() override;
    void Render() override;

    /// One graphic in draw order, with its rectangle (canvas units) and root canvas.
    struct Item {
        Graphic* graphic;
        UiRect rect;
        Canvas* canvas;
    };
    /// Graphics of the last layout, back to front.
    const std::vector<Item>& items() const { return m_items; }
    /// Lays out every canvas now.
    void Layout();
    /// Lays out unless nothing can have changed since the last layout (inside event routing).
    void EnsureLayout();
    /// Something a widget did may have moved or hidden others.
    void InvalidateLayout() { m_valid = false; }
    /// Counts layouts; RectTransforms laid out by the last one carry this value.
    int64_t layoutStamp() const { return m_stamp; }
    /// Lays out and writes the quads of every visible graphic into `list` (cleared first).
    void BuildDrawList(UiDrawList& list);

    /// Where pointers, keys and text come from; null restores the engine's input module.
    void SetInput(UiInput* input);
    UiInput& input();
    /// Whether Render fills the overlay; by default only when not headless.
    void SetDrawing(bool on);
    bool drawing() const;

    /// The "ui" section of the run report: every active button with its clicks and screen rectangle
    /// (pixels, bottom-left origin), toggles with their state, input fields with their text and
    /// focus, and every shown text label with its object path ("texts"), so end-to-end checks can
    /// see what a script pressed and what the screen said.
    nlohmann::json Report();

    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);

private:
    UiSystem();
    void Walk(Transform* t, const UiRect& parent, Canvas* canvas, bool isRoot);
    void FitCanvas(Canvas& c, UiRect& rootRect);

    std::vector<Handle<Canvas>> m_canvases;
    std::vector<Canvas*> m_roots;
    std::vector<UiRect> m_rootRects;
    std::vector<Item> m_items;
    std::unique_ptr<UiInput> m_engineInput;
    UiInput* m_input = nullptr;
    int m_drawing = -1; // -1: follow the headless flag
    int64_t m_stamp = 0;
    bool m_valid = false;
    bool m_routing = false;
};

} // namespace ih
