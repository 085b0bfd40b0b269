// Building a pooler's objects ahead of its awakening, while the scene it belongs to is still
// loading behind another one (the chase behind the menu): the slow part of an awakening is making
// the objects, so that is spread over the frames before the scene is let in. The awakening then
// queues them asleep, and each wakes when it is first taken or when WakeAsleep reaches its pool.
#include "game/pools/ObjectPoolerBase.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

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

GameObject* ObjectPoolerBase::TakePrebuiltParent() {
    // A build cut short by an early Play still counts: what it made is woken, the rest cloned.
    GameObject* parent = m_prebuilt.parent.Get();
    if (parent && parent->scene() != SceneManager::activeScene()) parent = nullptr;
    if (!parent) {
        m_prebuilt = {};
        return nullptr;
    }
    if (m_prebuilt.parentActive) parent->SetActive(true);
    return parent;
}

int ObjectPoolerBase::TakePrebuilt(size_t i, int count, PoolQueue& queue, Sleepers& sleepers) {
    if (i >= m_prebuilt.objects.size()) return 0;
    int taken = 0;
    const std::vector<uint32_t>& sizes = m_prebuilt.sizes[i];
    for (size_t n = 0; n < m_prebuilt.objects[i].size() && taken < count; ++n) {
        GameObject* go = m_prebuilt.objects[i][n].Get();
        if (!go) continue;
        RemoveCloneSuffixes(go);
        queue.PushBack(go);
        sleepers.objects.push_back(go);
        sleepers.active.push_back(m_prebuilt.active[i][n]);
        sleepers.sizes.push_back(n < sizes.size() ? sizes[n] : 1);
        m_asleep++;
        taken++;
    }
    m_prebuilt.objects[i].clear();
    return taken;
}

GameObject* ObjectPoolerBase::SwitchOnSleeper(Sleepers& s, size_t i) {
    GameObject* go = s.objects[i].Get();
    // Authored switched off, it would not have woken at the awakening either; switched on by
    // someone else meanwhile, it has woken already.
    if (!go || !s.active[i] || go->activeSelf()) {
        s.objects[i] = nullptr;
        return nullptr;
    }
    // As at the awakening, where a clone wakes the moment it is made: under the clone's name.
    go->SetName(go->name() + "(Clone)");
    go->SetActive(true);
    RemoveCloneSuffixes(go);
    return go;
}

void ObjectPoolerBase::SwitchOffSleeper(Sleepers& s, size_t i) {
    if (GameObject* go = s.objects[i].Get()) go->SetActive(false);
    s.objects[i] = nullptr;
    m_asleep--;
}

void ObjectPoolerBase::LeavingFront(size_t queue) {
    if (queue >= m_sleepers.size()) return;
    Sleepers& s = m_sleepers[queue];
    if (s.woken >= s.objects.size()) return;
    const size_t i = s.taken++;
    if (i < s.woken) return;
    s.woken = i + 1;
    SwitchOnSleeper(s, i);
    SwitchOffSleeper(s, i);
}

size_t ObjectPoolerBase::asleepCount() const {
    return m_asleep;
}

size_t ObjectPoolerBase::WakeAsleep(size_t objects) {
    size_t woken = 0;
    for (; m_wakeCursor < m_sleepers.size() && woken < objects; ++m_wakeCursor) {
        Sleepers& s = m_sleepers[m_wakeCursor];
        // A queue's sleepers wake together and are switched off together, as at the awakening:
        // whatever they start when switched on reaches the size of the whole pool out at once.
        const size_t from = s.woken, to = s.objects.size();
        s.woken = to;
        for (size_t i = from; i < to; ++i) {
            woken += s.sizes[i];
            SwitchOnSleeper(s, i);
        }
        for (size_t i = from; i < to; ++i)
            SwitchOffSleeper(s, i);
    }
    return woken;
}

size_t ObjectPoolerBase::prebuiltCount() const {
    size_t n = 0;
    for (const auto& list : m_prebuilt.objects)
        n += list.size();
    return n;
}

} // namespace ih
