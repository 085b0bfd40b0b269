#pragma once
#include "engine/core/Event.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ih {

class Scene;

/// A scene load in progress. The scene file is read and parsed on a worker thread; with
/// allowSceneActivation false the load stops at progress 0.9 and the scene replaces the current
/// one (built on the main thread) only once activation is allowed.
class AsyncOperation {
public:
    /// 0..1; 0.9 while activation is held back.
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool allowSceneActivation() const { return m_allow; }
    void SetAllowSceneActivation(bool allow) {
        if (allow && !m_allow) m_allowedAt = std::chrono::steady_clock::now();
        m_allow = allow;
    }
    const std::string& sceneName() const { return m_scene; }
    /// Milliseconds of wall time from the moment a held load was allowed in (Play pressed), or
    /// else from the moment activation began, to the end of the new scene's first frame, whose
    /// starts wake its pools; 0 until it is done, the time to the end of the activation until that
    /// first frame has ended.
    double activationMs() const { return m_activationMs; }

private:
    friend class SceneManager;
    struct Read {
        std::optional<nlohmann::json> doc;
        std::string error;
    };
    std::string m_scene;
    float m_progress = 0;
    bool m_done = false, m_allow = true, m_failed = false;
    double m_activationMs = 0;
    int m_framesWaited = 0;
    std::future<Read> m_reading;
    std::chrono::steady_clock::time_point m_activationStart;
    std::chrono::steady_clock::time_point m_allowedAt; // when a held load was let in
};

/// Loads scenes by name from assets/scenes/. Objects marked persistent live in a scene of their
/// own that no load replaces.
class SceneManager {
public:
    /// The scene new objects go to.
    static Scene* activeScene();
    /// Holds the objects kept across loads ("DontDestroyOnLoad").
    static Scene* persistentScene();
    /// Active scene first, then the persistent one.
    static void GetLoadedScenes(std::vector<Scene*>& out);

    /// Replaces the current scene at the end of this frame.
    static void LoadScene(std::string_view name);
    /// Replaces the current scene now; false (and one error line) when there is no such scene.
    /// Outside frame callbacks only (start-up, tests).
    static bool LoadSceneNow(std::string_view name);
    /// Starts a background load; the scene file is read off the main thread and taken in at the
    /// end of the second frame after this call; the scene is activated at the end of the first
    /// frame from then on in which activation is allowed.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    /// An empty active scene (tests, tools).
    static Scene* CreateEmptyScene(std::string_view name);
    static bool SceneExists(std::string_view name);

    /// Work done for a scene while its background load is held back: gets the scene the load
    /// will activate (not active yet; whatever is built into it stays asleep until then) and the
    /// moment to stop by; returns true when it has nothing left to do. At most one per scene name.
    /// Before the preparer's first call, the templates the scene's document builds from are read
    /// into the asset cache (a few milliseconds a frame as well).
    using ScenePreparer = std::function<bool(Scene* staged, std::chrono::steady_clock::time_point deadline)>;
    static void SetScenePreparer(const std::string& sceneName, ScenePreparer preparer);
    /// True once the preparer of the held load of `sceneName` has finished (tests, benchmarks).
    static bool ScenePrepared(std::string_view sceneName);
    /// Wall milliseconds a held load may spend preparing its scene in one frame.
    static constexpr double kPrepareBudgetMs = 3;

    /// After each change of the active scene: (previous scene's name, new scene).
    static Event<const std::string&, Scene*>& activeSceneChanged();

    /// Loop: performs pending loads; call at the end of a frame.
    static void ProcessPendingLoads();
    /// Destroys every scene, persistent one included (shutdown, tests).
    static void UnloadAll();

private:
    static bool Replace(const std::string& name);
};

} // namespace ih
