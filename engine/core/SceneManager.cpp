#include "engine/core/SceneManager.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

#include <chrono>
#include <map>
#include <set>

namespace ih {
namespace {
struct SceneState {
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::string pendingLoad;
    bool hasPendingLoad = false;
    std::vector<std::shared_ptr<AsyncOperation>> async;
    std::vector<std::pair<std::shared_ptr<AsyncOperation>, nlohmann::json>> read; // read, not yet active
    // The scene a held load prepares ahead (see SetScenePreparer), and whether that is finished.
    std::unique_ptr<Scene> staged;
    bool stagedReady = false;
    std::map<std::string, SceneManager::ScenePreparer, std::less<>> preparers;
    // Templates the staged scene's document builds from, read ahead before its preparer runs.
    std::vector<std::string> templatesAhead;
    std::set<std::string, std::less<>> templatesListed;
    size_t templatesRead = 0;
    // The activation whose first frame is being timed.
    std::shared_ptr<AsyncOperation> timing;
};
SceneState& S() {
    static SceneState s;
    return s;
}
} // namespace

Event<const std::string&, Scene*>& SceneManager::activeSceneChanged() {
    static Event<const std::string&, Scene*> e;
    return e;
}

Scene* SceneManager::activeScene() {
    if (!S().active) S().active = std::make_unique<Scene>("Untitled");
    return S().active.get();
}

Scene* SceneManager::persistentScene() {
    if (!S().persistent) S().persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    return S().persistent.get();
}

void SceneManager::GetLoadedScenes(std::vector<Scene*>& out) {
    out.push_back(activeScene());
    if (S().persistent) out.push_back(S().persistent.get());
}

bool SceneManager::SceneExists(std::string_view name) {
    return AssetDatabase::ScenePath(name).has_value();
}

static void LogMissing(std::string_view name) {
    Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded: there is no assets/scenes/" +
                    std::string(name) + ".json");
}

static std::optional<nlohmann::json> ReadScene(std::string_view name) {
    auto path = AssetDatabase::ScenePath(name);
    if (!path) {
        LogMissing(name);
        return std::nullopt;
    }
    std::string err;
    auto j = AssetDatabase::ReadJson(*path, &err);
    if (!j) Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded: " + err);
    return j;
}

static void DropStaged() {
    SceneState& s = S();
    if (s.staged) s.staged->Clear();
    s.staged.reset();
    s.stagedReady = false;
    s.templatesAhead.clear();
    s.templatesListed.clear();
    s.templatesRead = 0;
}

// Lists the templates an object node builds from, its children's included, each once.
static void ListTemplates(const nlohmann::json& node) {
    SceneState& s = S();
    if (!node.is_object()) return;
    if (auto t = node.find("template"); t != node.end() && t->is_string())
        if (s.templatesListed.insert(t->get<std::string>()).second)
            s.templatesAhead.push_back(t->get<std::string>());
    if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
        for (const auto& child : *ch)
            ListTemplates(child);
}

// Reads the listed templates (and those they nest) into the asset cache until `deadline`, one at
// least; true once all are read. Letting the scene in then builds it without reading a file.
static bool ReadTemplatesAhead(std::chrono::steady_clock::time_point deadline) {
    SceneState& s = S();
    for (bool first = true; s.templatesRead < s.templatesAhead.size(); first = false) {
        if (!first && std::chrono::steady_clock::now() >= deadline) return false;
        if (const Template* t = AssetDatabase::FindTemplate(s.templatesAhead[s.templatesRead++]))
            ListTemplates(t->root());
    }
    return true;
}

static void Activate(const std::string& name, const nlohmann::json& doc) {
    SceneState& s = S();
    std::string previous = s.active ? s.active->name() : "";
    // The old scene goes first, so its objects are disabled and destroyed before the new ones wake.
    if (s.active) {
        s.active->Clear();
        s.active.reset();
    }
    // What was prepared ahead for this scene is its start; anything prepared for another goes.
    std::unique_ptr<Scene> staged;
    if (s.staged && s.staged->name() == name) staged = std::move(s.staged);
    DropStaged();
    Lifecycle::FlushDestroyed();
    s.active = staged ? std::move(staged) : std::make_unique<Scene>(name);
    const size_t objectsBefore = s.active->objectCount(), rootsBefore = s.active->rootObjects().size();
    ObjectBuilder b("scene " + name);
    b.BuildScene(doc, s.active.get());
    // Searches over the scene's objects (singletons found at start-up) meet the document's objects
    // first, not the tens of thousands of pooled ones built ahead.
    s.active->MoveEarlierBehind(s.active->objectCount() - objectsBefore,
                                s.active->rootObjects().size() - rootsBefore);
    std::vector<GameObject*> roots = s.active->rootObjects();
    for (GameObject* r : roots)
        Lifecycle::Activate(r);
    SceneManager::activeSceneChanged().Invoke(previous, s.active.get());
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    auto doc = ReadScene(name);
    if (!doc) return false;
    Activate(std::string(name), *doc);
    return true;
}

void SceneManager::LoadScene(std::string_view name) {
    S().pendingLoad = name;
    S().hasPendingLoad = true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    op->m_scene = name;
    // The path is looked up here; the worker only reads and parses the file, and the main thread
    // logs what went wrong.
    std::optional<std::string> path = AssetDatabase::ScenePath(name);
    op->m_reading = std::async(std::launch::async, [path, scene = std::string(name)] {
        AsyncOperation::Read r;
        if (!path) {
            r.error = "there is no assets/scenes/" + scene + ".json";
            return r;
        }
        r.doc = AssetDatabase::ReadJson(*path, &r.error);
        return r;
    });
    op->m_progress = 0.45f;
    S().async.push_back(op);
    return op;
}

void SceneManager::SetScenePreparer(const std::string& sceneName, ScenePreparer preparer) {
    if (preparer)
        S().preparers[sceneName] = std::move(preparer);
    else
        S().preparers.erase(sceneName);
}

bool SceneManager::ScenePrepared(std::string_view sceneName) {
    const SceneState& s = S();
    return s.stagedReady && s.staged && s.staged->name() == sceneName;
}

Scene* SceneManager::CreateEmptyScene(std::string_view name) {
    SceneState& s = S();
    std::string previous = s.active ? s.active->name() : "";
    if (s.active) s.active->Clear();
    Lifecycle::FlushDestroyed();
    s.active = std::make_unique<Scene>(std::string(name));
    activeSceneChanged().Invoke(previous, s.active.get());
    return s.active.get();
}

void SceneManager::ProcessPendingLoads() {
    SceneState& s = S();
    // The frame after an activation has ended: its time counts to the activation.
    if (s.timing) {
        s.timing->m_activationMs = std::chrono::duration<double, std::milli>(
                                       std::chrono::steady_clock::now() - s.timing->m_activationStart)
                                       .count();
        s.timing.reset();
    }
    // The read document is taken at the end of the second frame after the request, so that a
    // seeded run repeats exactly; the worker has had a whole frame for it and is waited for only
    // when it has not finished by then.
    for (size_t i = 0; i < s.async.size();) {
        auto op = s.async[i];
        if (++op->m_framesWaited < 2) {
            ++i;
            continue;
        }
        AsyncOperation::Read read = op->m_reading.get();
        s.async.erase(s.async.begin() + long(i));
        if (!read.doc) {
            Debug::LogError("Scene '" + op->m_scene + "' couldn't be loaded: " + read.error);
            op->m_failed = op->m_done = true;
            op->m_progress = 1;
            continue;
        }
        op->m_progress = 0.9f;
        s.read.emplace_back(op, std::move(*read.doc));
    }
    for (size_t i = 0; i < s.read.size(); ++i) {
        if (!s.read[i].first->m_allow) continue;
        auto [op, doc] = std::move(s.read[i]);
        s.read.erase(s.read.begin() + long(i));
        op->m_activationStart = op->m_allowedAt != std::chrono::steady_clock::time_point{}
                                    ? op->m_allowedAt
                                    : std::chrono::steady_clock::now();
        Activate(op->m_scene, doc);
        op->m_activationMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                       op->m_activationStart)
                                 .count();
        op->m_progress = 1;
        op->m_done = true;
        s.timing = op;
        return; // one scene change per frame
    }
    // The first held load gets this frame's share of preparing its scene.
    if (!s.read.empty() && !s.stagedReady) {
        const std::string& name = s.read.front().first->m_scene;
        auto p = s.preparers.find(name);
        if (p != s.preparers.end()) {
            if (s.staged && s.staged->name() != name) DropStaged();
            if (!s.staged) {
                s.staged = std::make_unique<Scene>(name);
                if (auto objects = s.read.front().second.find("objects");
                    objects != s.read.front().second.end() && objects->is_array())
                    for (const auto& node : *objects)
                        ListTemplates(node);
            }
            const auto deadline = std::chrono::steady_clock::now() +
                                  std::chrono::microseconds(int64_t(kPrepareBudgetMs * 1000));
            if (ReadTemplatesAhead(deadline)) s.stagedReady = p->second(s.staged.get(), deadline);
        }
    }
    if (s.hasPendingLoad) {
        s.hasPendingLoad = false;
        std::string name = s.pendingLoad;
        if (auto doc = ReadScene(name)) Activate(name, *doc);
    }
}

void SceneManager::UnloadAll() {
    SceneState& s = S();
    if (s.active) s.active->Clear();
    if (s.persistent) s.persistent->Clear();
    Lifecycle::FlushDestroyed();
    s.active.reset();
    s.persistent.reset();
    // Reads still running finish into their futures and are dropped with them.
    for (auto& op : s.async)
        if (op->m_reading.valid()) op->m_reading.wait();
    s.async.clear();
    s.read.clear();
    s.hasPendingLoad = false;
    DropStaged();
    s.timing.reset();
}

} // namespace ih
