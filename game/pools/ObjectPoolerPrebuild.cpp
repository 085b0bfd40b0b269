// Building a pooler's objects ahead of its awakening, while the scene it belongs to is still
// loading behind another one (the chase behind the menu): the slow part of an awakening is making
// the objects, so that is spread over the frames before the scene is let in, and the awakening
// itself only wakes what is there.
#include "game/pools/ObjectPoolerBase.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace ih {

int ObjectPoolerBase::ClonesOf(const Pool& pool) const {
    return std::clamp(pool.size, 0, Pool::kMaxSize);
}

namespace {
// Lets every component of a hierarchy built asleep start the loads its wake-up would wait for.
void PrepareAhead(GameObject* go) {
    for (const auto& c : go->components())
        c->PrepareAhead();
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        PrepareAhead(t->GetChild(i)->gameObject());
}

// Builds a template's hierarchy into `scene` without waking it, under `parent`, named as a clone.
GameObject* BuildAsleep(const Template& t, Transform* parent, Scene* scene) {
    ObjectBuilder b(t.path());
    b.SetQuiet(t.errorsLogged());
    GameObject* go = b.BuildTemplate(t, parent, scene);
    if (!b.errors().empty()) t.SetErrorsLogged();
    if (go) go->SetName(t.objectName() + "(Clone)");
    return go;
}
} // namespace

bool ObjectPoolerBase::Prebuild(Scene* scene, std::chrono::steady_clock::time_point deadline) {
    if (!scene) return true;
    GameObject* parent = m_prebuilt.parent.Get();
    if (m_prebuilt.done && parent && parent->scene() == scene) return true;
    if (!parent || parent->scene() != scene) {
        // A fresh start (the first call, or the scene built into last time is gone).
        m_prebuilt = {};
        Lifecycle::SuspendCallbacks();
        const Template* t = parentInScenePrefab.name.empty()
                                ? nullptr
                                : AssetDatabase::FindTemplate(parentInScenePrefab.name);
        parent = t ? BuildAsleep(*t, nullptr, scene) : nullptr;
        if (!parent) parent = GameObject::Create(name().empty() ? "ObjectPooler" : name(), scene);
        m_prebuilt.parentActive = parent->activeSelf();
        parent->SetActive(false);
        Lifecycle::ResumeCallbacks();
        m_prebuilt.parent = parent;
        m_prebuilt.objects.resize(pools.size());
        m_prebuilt.active.resize(pools.size());
        m_prebuilt.sizes.resize(pools.size());
    }
    // At least one object per call, so that a build always gets on.
    bool built = false;
    Lifecycle::SuspendCallbacks();
    while (m_prebuilt.pool < pools.size()) {
        const Pool& pool = pools[m_prebuilt.pool];
        auto& list = m_prebuilt.objects[m_prebuilt.pool];
        auto& active = m_prebuilt.active[m_prebuilt.pool];
        auto& sizes = m_prebuilt.sizes[m_prebuilt.pool];
        // A tag used twice keeps only its first pool at the awakening: nothing to build for the others.
        const bool repeated = std::any_of(pools.begin(), pools.begin() + long(m_prebuilt.pool),
                                          [&pool](const Pool& p) { return p.tag == pool.tag; });
        const int want = repeated ? 0 : ClonesOf(pool);
        const Template* t = want > 0 ? AssetDatabase::FindTemplate(pool.prefab.name) : nullptr;
        if (t && list.empty()) {
            list.reserve(size_t(want));
            active.reserve(size_t(want));
            sizes.reserve(size_t(want));
        }
        while (t && int(list.size()) < want) {
            if (built && std::chrono::steady_clock::now() >= deadline) {
                Lifecycle::ResumeCallbacks();
                return false;
            }
            const size_t before = scene->objectCount();
            GameObject* go = BuildAsleep(*t, parent->transform(), scene);
            if (!go) break;
            sizes.push_back(uint32_t(scene->objectCount() - before));
            built = true;
            // The clones of one template load the same things: the first one asks for them.
            if (list.empty()) PrepareAhead(go);
            active.push_back(go->activeSelf());
            go->SetActive(false);
            list.push_back(go);
        }
        m_prebuilt.pool++;
    }
    Lifecycle::ResumeCallbacks();
    m_prebuilt.done = true;
    return true;
}

} // namespace ih
