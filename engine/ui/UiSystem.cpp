/*
 * Turns the registered canvases into a flat, back-to-front list of graphics for drawing and for
 * the run report. Layout picks the root canvases, fits each to the screen or a camera, sorts them
 * and walks their object trees; m_items, m_roots and m_stamp then describe that pass. PollInput,
 * BuildDrawList and Report each start with a Layout of their own, so none of them relies on an
 * earlier pass. Items and roots are raw pointers into the scene, good only while those objects
 * live.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunReport.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EngineUiInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <cmath>

namespace ih {

namespace {
// Joins the loop, gives scripts their way to click widgets and fill text fields by name and adds
// the report section as soon as the UI is loaded.
const bool kRegistered = [] {
    // Get builds the system on first use, so it exists here whatever order the static initialisers
    // of other files run in.
    EngineLoop::AddSystem(&UiSystem::Get());
    Input::SetNamedPointResolver(
        [](std::string_view name, Vec2& p) { return EventSystem::ResolveNamedPoint(name, p); });
    Input::SetNamedTextWriter([](std::string_view name, std::string_view text) {
        GameObject* go = GameObject::Find(name);
        InputField* field = go ? go->GetComponentInChildren<InputField>() : nullptr;
        if (!field || !field->IsInteractable()) return false;
        field->SetText(text);
        return true;
    });
    RunReport::SetSection("ui", [] { return UiSystem::Get().Report(); });
    return true;
}();
} // namespace

namespace {
// "Root/Child/Label": the names from the scene root down to the object.
std::string PathOf(const GameObject* go) {
    std::string path = go->name();
    for (const Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// The name of the canvas a widget is laid out in: widgets of different canvases are meant to
// stack (a window over the HUD), those of one canvas are not.
std::string CanvasName(const RectTransform* rt) {
    Canvas* c = rt->canvas();
    return c ? c->gameObject()->name() : "";
}
} // namespace

UiSystem& UiSystem::Get() {
    static UiSystem s;
    return s;
}

UiSystem::UiSystem() : m_engineInput(std::make_unique<EngineUiInput>()) {
    m_items.reserve(256);
    m_canvases.reserve(16);
    m_roots.reserve(16);
    m_rootRects.reserve(16);
}

UiSystem::~UiSystem() = default;

void UiSystem::SetInput(UiInput* input) {
    // Kept but not owned: the caller's object must outlive its use here, or be replaced with null
    // first.
    m_input = input;
}

UiInput& UiSystem::input() {
    return m_input ? *m_input : *m_engineInput;
}

void UiSystem::SetDrawing(bool on) {
    m_drawing = on ? 1 : 0;
}

bool UiSystem::drawing() const {
    return m_drawing < 0 ? !Application::isHeadless() : m_drawing == 1;
}

void UiSystem::AddCanvas(Canvas* c) {
    // A canvas is listed once; adding it again leaves the list and the last layout as they are.
    // List order matters, because it settles ties when Layout sorts.
    for (auto& h : m_canvases)
        if (h.Get() == c) return;
    m_canvases.push_back(c);
    m_valid = false;
}

void UiSystem::RemoveCanvas(Canvas* c) {
    // Handles whose canvas is already gone are dropped in the same sweep, and the rest keep their
    // order.
    std::erase_if(m_canvases, [c](const Handle<Canvas>& h) { return !h || h.Get() == c; });
    m_valid = false;
}

// Gives the canvas its mapping to screen pixels and writes its box to rootRect in canvas units,
// with the origin at the bottom-left corner. Walk resolves the children against that box.
void UiSystem::FitCanvas(Canvas& c, UiRect& rootRect) {
    if (c.renderMode == CanvasRenderMode::ScreenSpace) {
        c.FitScreen(Screen::width(), Screen::height());
        rootRect = UiRect{0, 0, c.size().x, c.size().y};
        return;
    }
    // A world canvas is drawn facing the camera, so its plane is parallel to the image and one
    // canvas unit has the same pixel size everywhere on it: the projection is a scale and a shift.
    RectTransform* rt = c.GetComponent<RectTransform>();
    Vec2 size = rt ? glm::max(rt->sizeDelta, Vec2(0)) : Vec2(100);
    Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
    rootRect = UiRect{0, 0, size.x, size.y};
    Camera* cam = c.worldCamera.Get();
    // A missing or inactive worldCamera falls back to the main camera.
    if (!cam || !cam->isActiveAndEnabled()) cam = Camera::main();
    if (!cam) {
        c.SetMapping(Vec2(0), 1, size, false, 0);
        return;
    }
    Vec3 sp = cam->WorldToScreenPoint(c.transform()->position());
    // One point, the canvas's own position, decides for the whole canvas. With a positive near
    // plane the test also keeps sp.z from being zero in the division below.
    if (sp.z <= cam->nearClipPlane || sp.z >= cam->farClipPlane) {
        c.SetMapping(Vec2(0), 1, size, false, sp.z);
        return;
    }
    float scale;
    if (c.keepScreenSize) {
        const ScreenRect safe = Screen::safeArea();
        scale = Canvas::ExpandScale(safe.width, safe.height, c.referenceResolution);
    } else {
        float tanHalf = std::tan(cam->fieldOfView * 0.5f * Math::kDeg2Rad);
        // At distance z the camera sees 2 * z * tan(fov / 2) metres from bottom to top. With a 90
        // degree field of view, 5 m away and 1000 pixels high, that is 10 m, so 100 pixels per
        // metre; at 0.01 metres per unit the scale is 1.
        float pixelsPerMetre = cam->pixelHeight() / (2.f * sp.z * tanHalf);
        scale = std::max(c.metresPerUnit, 1e-6f) * pixelsPerMetre;
    }
    // Puts the pivot on the projected point: a 200 by 100 canvas with pivot 0.5 and scale 2 starts
    // 200 pixels left of it and 100 below.
    c.SetMapping(Vec2(sp.x, sp.y) - pivot * size * scale, scale, size, true, sp.z);
}

void UiSystem::Layout() {
    // A new stamp makes the rectangles of earlier passes stale without visiting them. It must
    // change before the walk, which writes it into each RectTransform it reaches.
    m_stamp++;
    m_items.clear();
    m_roots.clear();
    std::erase_if(m_canvases, [](const Handle<Canvas>& h) { return !h; });
    for (auto& h : m_canvases) {
        Canvas* c = h.Get();
        if (!c->isActiveAndEnabled()) continue;
        Transform* parent = c->transform()->parent();
        // A canvas inside another is reached by the outer one's walk; making it a root as well
        // would list its graphics twice. The search starts at the parent so that a canvas does not
        // find itself.
        if (parent && parent->gameObject()->GetComponentInParent<Canvas>()) continue; // a container
        m_roots.push_back(c);
    }
    m_rootRects.resize(m_roots.size());
    // Fitting comes before sorting, because the order of world canvases depends on their depth.
    for (size_t i = 0; i < m_roots.size(); ++i)
        FitCanvas(*m_roots[i], m_rootRects[i]);
    // World canvases first, far to near, then screen canvases by order (insertion sort: a handful,
    // and it keeps the enable order of equals without a buffer).
    auto before = [](const Canvas* a, const Canvas* b) {
        bool aw = a->renderMode == CanvasRenderMode::WorldSpace,
             bw = b->renderMode == CanvasRenderMode::WorldSpace;
        if (aw != bw) return aw;
        // World canvases at depths 5 and 20 and screen canvases of order 1 and 0 come out as 20,
        // 5, 0, 1. Both comparisons are strict, so equals are not swapped.
        return aw ? a->depth() > b->depth() : a->sortingOrder < b->sortingOrder;
    };
    for (size_t i = 1; i < m_roots.size(); ++i)
        for (size_t j = i; j > 0 && before(m_roots[j], m_roots[j - 1]); --j) {
            // Root and rectangle move together, since entry i of one belongs to entry i of the
            // other.
            std::swap(m_roots[j], m_roots[j - 1]);
            std::swap(m_rootRects[j], m_rootRects[j - 1]);
        }
    for (size_t i = 0; i < m_roots.size(); ++i)
        Walk(m_roots[i]->transform(), m_rootRects[i], m_roots[i], true);
    m_valid = true;
}

// Goes depth first, adding an object before its children, so a child is drawn over its parent and
// a later sibling over an earlier one. An inactive object ends its whole branch, and one without a
// RectTransform hands its parent's rectangle on unchanged.
void UiSystem::Walk(Transform* t, const UiRect& parent, Canvas* canvas, bool isRoot) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    UiRect r = parent;
    if (RectTransform* rt = go->GetComponent<RectTransform>()) {
        // The root keeps the rectangle from FitCanvas; its children are placed inside the resolved
        // one.
        if (!isRoot) r = rt->Resolve(parent);
        rt->SetLayout(r, canvas, m_stamp);
    }
    // Hidden graphics are listed too and skipped only when drawing, so they still count in the
    // report's "graphics".
    if (Graphic* g = go->GetComponent<Graphic>())
        if (g->enabled()) m_items.push_back(Item{g, r, canvas});
    for (int i = 0; i < t->childCount(); ++i)
        Walk(t->GetChild(i), r, canvas, false);
}

void UiSystem::EnsureLayout() {
    // Outside routing a set m_valid is not enough, as plain field writes can move things without
    // clearing it.
    if (!m_routing || !m_valid) Layout();
}

void UiSystem::PollInput() {
    Layout();
    // Until Process returns, EnsureLayout may reuse the pass just made, so a widget that moves or
    // hides others has to call InvalidateLayout.
    m_routing = true;
    EventSystem::Process(input());
    m_routing = false;
}

void UiSystem::BuildDrawList(UiDrawList& list) {
    Layout();
    list.Clear();
    for (const Item& it : m_items) {
        if (it.graphic->hidden() || !it.canvas->visible()) continue;
        it.graphic->Draw(list, it.canvas->CanvasToScreen(it.rect), *it.canvas);
    }
}

void UiSystem::Render() {
    if (drawing()) BuildDrawList(UiDrawList::Overlay());
}

nlohmann::json UiSystem::Report() {
    Layout();
    nlohmann::json buttons = nlohmann::json::array(), toggles = nlohmann::json::array(),
                   fields = nlohmann::json::array(), texts = nlohmann::json::array(),
                   sliders = nlohmann::json::array();
    std::vector<Scene*> scenes;
    SceneManager::GetLoadedScenes(scenes);
    // Goes over the scene objects instead of m_items, so a widget without a graphic of its own is
    // found as well.
    for (Scene* scene : scenes)
        for (const auto& go : scene->objects()) {
            RectTransform* rt = go->GetComponent<RectTransform>();
            // An older stamp means this pass did not reach the object, for example because its
            // canvas is disabled, and its rectangle would be out of date.
            if (!go->activeInHierarchy() || !rt || rt->layoutFrame() != m_stamp) continue;
            if (Button* b = go->GetComponent<Button>()) {
                UiRect r = rt->screenRect();
                // The JSON library reads a braced list made only of pairs that start with a string
                // as an object, and the four numbers of "rect" as an array.
                buttons.push_back({{"name", go->name()},
                                   {"path", PathOf(go.get())},
                                   {"clicks", b->clickCount()},
                                   {"visible", rt->canvas() && rt->canvas()->visible()},
                                   {"interactable", b->interactable},
                                   {"canvas", CanvasName(rt)},
                                   {"rect", {r.x, r.y, r.width, r.height}}});
            }
            if (Toggle* t = go->GetComponent<Toggle>()) {
                UiRect r = rt->screenRect();
                toggles.push_back({{"name", go->name()},
                                   {"path", PathOf(go.get())},
                                   {"isOn", t->isOn},
                                   {"visible", rt->canvas() && rt->canvas()->visible()},
                                   {"interactable", t->interactable},
                                   {"canvas", CanvasName(rt)},
                                   {"rect", {r.x, r.y, r.width, r.height}}});
            }
            if (Slider* s = go->GetComponent<Slider>()) {
                UiRect r = rt->screenRect();
                sliders.push_back({{"name", go->name()},
                                   {"path", PathOf(go.get())},
                                   {"value", s->value},
                                   {"visible", rt->canvas() && rt->canvas()->visible()},
                                   {"interactable", s->interactable},
                                   {"canvas", CanvasName(rt)},
                                   {"rect", {r.x, r.y, r.width, r.height}}});
            }
            if (InputField* f = go->GetComponent<InputField>())
                fields.push_back({{"name", go->name()}, {"focused", f->isFocused()}, {"text", f->text}});
            if (Text* t = go->GetComponent<Text>(); t && t->enabled() && !t->text.empty())
                texts.push_back({{"path", PathOf(go.get())}, {"text", t->text}});
        }
    return {{"window", {Screen::width(), Screen::height()}},
            {"buttons", buttons},
            {"toggles", toggles},
            {"sliders", sliders},
            {"inputFields", fields},
            {"texts", texts},
            {"canvases", m_roots.size()},
            {"graphics", m_items.size()}};
}

} // namespace ih
