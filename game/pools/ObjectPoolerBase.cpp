/*
 * Builds one queue of inactive objects per distinct tag, then hands them out by tag, at random or
 * by weight. AwakePooler has to run first: it fills the dictionary that turns a tag into an index,
 * and the queues, sleepers, weights and tags all share that index. Spawn keeps the object in
 * rotation, so enough calls hand out the same one again without asking whether it is still in use.
 * PermanentSpawn takes it out of the queue until ReturnToPool or GiveBack puts it back.
 */
#include "game/pools/ObjectPoolerBase.h"

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

namespace ih {

IH_REGISTER_ASSET(ObjectPoolerBase);

void ObjectPoolerBase::Pool::VisitFields(FieldVisitor& v) {
    v.Field("tag", tag);
    v.Field("prefab", prefab);
    v.Field("size", size);
    v.Field("weight", weight);
}

void ObjectPoolerBase::VisitFields(FieldVisitor& v) {
    v.Field("parentInScenePrefab", parentInScenePrefab);
    v.Field("pools", pools);
}

// Clones are named after their template with "(Clone)"; in a pool they carry the template's name.
void ObjectPoolerBase::RemoveCloneSuffixes(GameObject* go) {
    static constexpr std::string_view kClone = "(Clone)";
    std::string n = go->name();
    // The search resumes where the text was cut, so a suffix that moves up is caught too:
    // "Truck(Clone)(Clone)" is cut at 5 twice and ends as "Truck".
    for (size_t at = n.find(kClone); at != std::string::npos; at = n.find(kClone, at))
        n.erase(at, kClone.size());
    go->SetName(n);
}

void ObjectPoolerBase::AwakePooler() {
    // The parent is the one built ahead if there is one, else an instance of the prefab, else a
    // new object; the last step also covers an instantiation that gave null.
    GameObject* parent = TakePrebuiltParent();
    const bool prebuilt = parent != nullptr;
    if (!parent) parent = parentInScenePrefab ? Instantiate(parentInScenePrefab) : nullptr;
    if (!parent) parent = GameObject::Create(name().empty() ? "ObjectPooler" : name());
    parentInScene = parent;
    m_sleepers = {};
    m_asleep = 0;
    m_wakeCursor = 0;
    poolDictionary = {};
    queues = {};
    weights = {};
    tags = {};
    totalWeight = 0;
    queues.reserve(pools.size());
    for (size_t i = 0; i < pools.size(); ++i) {
        const Pool& pool = pools[i];
        if (poolDictionary.count(pool.tag)) {
            Debug::LogError(name() + ": pools[" + std::to_string(i) + "]: tag " + pool.tag +
                            " is used twice; only the first pool of that tag is kept");
            continue;
        }
        int size = pool.size;
        if (size < 1) {
            Debug::LogError(name() + ": pools[" + std::to_string(i) + "]: size " + std::to_string(size) +
                            " is below 1; the pool " + pool.tag + " stays empty");
            // The tag is still registered with an empty queue, so a later spawn reports an empty
            // pool rather than an unknown tag.
            size = 0;
        } else if (size > Pool::kMaxSize) {
            Debug::LogError(name() + ": pools[" + std::to_string(i) + "]: size " + std::to_string(size) +
                            " is above " + std::to_string(Pool::kMaxSize) + "; the pool " + pool.tag +
                            " gets " + std::to_string(Pool::kMaxSize));
            size = Pool::kMaxSize;
        }
        PoolQueue queue;
        queue.Reserve(size_t(std::max(size, 1)));
        Sleepers sleepers;
        // Objects built ahead first, left asleep, then clones for whatever the build ahead did not
        // reach.
        const int ready = prebuilt ? TakePrebuilt(i, size, queue, sleepers) : 0;
        // The prefab is looked up only when clones are needed: size 10 with 6 ready makes 4.
        // Without a prefab the pool keeps just the ready ones.
        const Template* t = size > ready ? pool.prefab.Get() : nullptr;
        if (ready > 0 || t) {
            for (int n = ready; t && n < size; ++n) {
                GameObject* clone = Instantiate(t, parent->transform());
                if (!clone) break;
                RemoveCloneSuffixes(clone);
                queue.PushBack(clone);
            }
            // Switched off together once all are made: whatever they start when switched on
            // (routines, list entries) then reaches the size of the whole pool out at once now,
            // at the scene's start, rather than in play. (Those built ahead are off already.)
            for (size_t n = size_t(ready); n < queue.size(); ++n)
                queue.At(n)->SetActive(false);
        }
        // The index is the queue's, not i: with tags A, A, B the second A is skipped, so B has i =
        // 2 but queue 1. It must be read before the push below, and every list pushed here has to
        // grow together.
        poolDictionary.emplace(pool.tag, int(queues.size()));
        queues.push_back(std::move(queue));
        m_sleepers.push_back(std::move(sleepers));
        weights.push_back(pool.weight);
        tags.push_back(pool.tag);
        totalWeight += pool.weight;
    }
    m_prebuilt = {};
}

// Picks the first object that still exists and leaves activating it to the caller. LeavingFront is
// called while the object is still in front, before each removal or rotation.
GameObject* ObjectPoolerBase::TakeFront(int index, std::string_view tag, bool keepInRotation) {
    PoolQueue& queue = queues[size_t(index)];
    // Something destroyed behind the pool's back is dropped rather than handed out.
    while (!queue.empty() && !queue.Front()) {
        LeavingFront(size_t(index));
        queue.PopFront();
    }
    GameObject* go = queue.Front();
    if (!go) {
        Debug::LogError(name() + ": the pool " + std::string(tag) + " is empty");
        return nullptr;
    }
    LeavingFront(size_t(index));
    if (keepInRotation)
        queue.Rotate();
    else
        queue.PopFront();
    return go;
}

GameObject* ObjectPoolerBase::Spawn(std::string_view tag, const Vec3& position, const Quat& rotation) {
    auto it = poolDictionary.find(tag);
    if (it == poolDictionary.end()) return nullptr;
    GameObject* go = TakeFront(it->second, tag, true);
    if (!go) return nullptr;
    // Activation comes before the pose, so whatever runs during it still sees the pose the object
    // was left with.
    go->SetActive(true);
    // Position and rotation in one step: one pose change for whoever listens (a rigid body).
    go->transform()->SetPositionAndRotation(position, rotation);
    return go;
}

// Leaves the pose untouched, so the caller has to place the object. Unlike the overload with a
// pose, it logs an unknown tag.
GameObject* ObjectPoolerBase::Spawn(std::string_view tag) {
    auto it = poolDictionary.find(tag);
    if (it == poolDictionary.end()) {
        Debug::LogError("PoolDictionaty does not contain tag " + std::string(tag));
        return nullptr;
    }
    GameObject* go = TakeFront(it->second, tag, true);
    if (go) go->SetActive(true);
    return go;
}

// The pool shrinks with each call: after three objects are taken from a pool of three, a fourth
// call logs an error and returns null until one comes back.
GameObject* ObjectPoolerBase::PermanentSpawn(std::string_view tag) {
    auto it = poolDictionary.find(tag);
    if (it == poolDictionary.end()) {
        Debug::LogError("PoolDictionaty does not contain tag " + std::string(tag));
        return nullptr;
    }
    GameObject* go = TakeFront(it->second, tag, false);
    if (go) go->SetActive(true);
    return go;
}

// Meant for objects that left the queue through PermanentSpawn. It appends without looking for the
// object, so one still in rotation would be queued twice; GiveBack checks for that. With an
// unknown tag the object stays as it is.
void ObjectPoolerBase::ReturnToPool(GameObject* object, std::string_view tag) {
    if (!object) return;
    auto it = poolDictionary.find(tag);
    if (it == poolDictionary.end()) {
        Debug::LogError("<color=red> PoolDictionary does not contain tag " + std::string(tag) + " </color>");
        return;
    }
    queues[size_t(it->second)].PushBack(object);
    GameObject* parent = parentInScene.Get();
    object->transform()->SetParent(parent ? parent->transform() : nullptr);
    object->SetActive(false);
}

// Accepts objects from either kind of spawn by scanning the queue, at a cost that grows with its
// length. One still queued keeps its place and is only re-parented and switched off.
void ObjectPoolerBase::GiveBack(GameObject* object, std::string_view tag) {
    if (!object) return;
    const PoolQueue* queue = FindQueue(tag);
    bool queued = false;
    for (size_t i = 0; queue && i < queue->size() && !queued; ++i)
        queued = queue->At(i) == object;
    // An unknown tag also ends up here, and ReturnToPool logs it.
    if (!queued) {
        ReturnToPool(object, tag);
        return;
    }
    GameObject* parent = parentInScene.Get();
    object->transform()->SetParent(parent ? parent->transform() : nullptr);
    object->SetActive(false);
}

// Picks among the tags without regard to their weights.
GameObject* ObjectPoolerBase::SpawnRandom(const Vec3& position, const Quat& rotation) {
    if (tags.empty()) return nullptr;
    int i = Random::Range(0, int(tags.size()));
    return Spawn(tags[size_t(i)], position, rotation);
}

// Walks the weights, subtracting each one the draw exceeds. With weights 1 and 3 and a draw of 3,
// the first is too small and leaves 2, which the second covers. Without pools the loop never runs
// and the result is null.
GameObject* ObjectPoolerBase::SpawnWeightedRandom(const Vec3& position, const Quat& rotation) {
    int a = Random::Range(0, totalWeight + 1);
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] >= a) return Spawn(tags[i], position, rotation);
        a -= weights[i];
    }
    return nullptr;
}

// Changes only the authored list, so the new tags reach the dictionary at the next AwakePooler.
// Pools without a prefab keep their tag.
int ObjectPoolerBase::SetTagsAsPrefabsName() {
    int changed = 0;
    for (Pool& pool : pools) {
        const Template* t = pool.prefab ? pool.prefab.Get() : nullptr;
        if (!t || pool.tag == t->objectName()) continue;
        pool.tag = t->objectName();
        changed++;
    }
    return changed;
}

// The pointer refers into the queue list, so it must not be kept across AwakePooler, which
// rebuilds that list.
const PoolQueue* ObjectPoolerBase::FindQueue(std::string_view tag) const {
    auto it = poolDictionary.find(tag);
    return it == poolDictionary.end() ? nullptr : &queues[size_t(it->second)];
}

} // namespace ih
