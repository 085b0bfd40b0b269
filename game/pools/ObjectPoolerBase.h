#pragma once
#include "engine/core/Asset.h"
#include "engine/core/Template.h"
#include "engine/math/MathUtil.h"
#include "game/pools/PoolQueue.h"

#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ih {

class Scene;

class GameObject;

/// A set of tag-keyed pools. Awakening clones every template once, under one parent object; play
/// then only moves objects through the queues, re-parents them and switches them on and off.
class ObjectPoolerBase final : public Asset {
    IH_ASSET(ObjectPoolerBase)
public:
    struct Pool {
        /// The pool tag; expected to equal the name the template's clones carry (its root object's).
        std::string tag;
        TemplateRef prefab;
        /// Clones made at awakening, 1..kMaxSize; at least 1 for cycling spawns, and at least the
        /// most objects out by permanent spawn at one time.
        int size = 1;
        /// The most clones one pool may ask for. The largest authored pool holds 80; a figure far
        /// above that is a typing slip, and cloning it would only eat memory at the scene's start.
        static constexpr int kMaxSize = 1024;
        /// Authored 10..100; weighted random spawn only.
        int weight = 10;

        void VisitFields(FieldVisitor& v);
    };

    /// Cloned once per awakening as the parent of every resting object. When unset, an empty
    /// object named after this pooler serves.
    TemplateRef parentInScenePrefab;
    /// Authored pools, in order. Tags are unique within a pooler.
    std::vector<Pool> pools;

    // Run time, rebuilt by each awakening.
    Handle<GameObject> parentInScene;
    int totalWeight = 0;
    /// tag -> position of its queue in `queues` (and weight in `weights`).
    std::map<std::string, int, std::less<>> poolDictionary;
    std::vector<PoolQueue> queues;
    std::vector<int> weights;
    /// Pool tags in pool order.
    std::vector<std::string> tags;

    /// Clones all templates; must run before anything else. A tag used twice keeps its first pool,
    /// a template that does not exist or a size below 1 leaves its pool empty, and a size above
    /// Pool::kMaxSize makes kMaxSize clones (all logged).
    void AwakePooler();
    /// Cycling spawn: switches the front object on, places it and keeps it in the rotation, so it
    /// comes round again after `size` further spawns. Null, silently, for an unknown tag.
    GameObject* Spawn(std::string_view tag, const Vec3& position, const Quat& rotation);
    /// Cycling spawn that leaves the object where it is. Null, with a log line, for an unknown tag.
    GameObject* Spawn(std::string_view tag);
    /// Takes the front object out of its pool until ReturnToPool. Null, logged, for an unknown tag.
    GameObject* PermanentSpawn(std::string_view tag);
    /// Puts the object at the back of the tag's queue, under the pool parent, switched off. Nothing
    /// checks where the object came from. An unknown tag is logged and the object left as it is.
    void ReturnToPool(GameObject* object, std::string_view tag);
    /// ReturnToPool for objects that may have come from a cycling spawn (road events and their
    /// stones): one still in the tag's queue is only put under the pool parent and switched off,
    /// so that it is not listed twice and the queue does not grow at every return.
    void GiveBack(GameObject* object, std::string_view tag);
    /// Cycling spawn from a uniformly chosen pool.
    GameObject* SpawnRandom(const Vec3& position, const Quat& rotation);
    /// Cycling spawn from a pool chosen by weight (the first pool has one extra chance in
    /// totalWeight + 1). Null for a pooler without pools.
    GameObject* SpawnWeightedRandom(const Vec3& position, const Quat& rotation);
    /// Design time: sets every pool's tag to the name its template's clones carry; returns how
    /// many changed.
    int SetTagsAsPrefabsName();

    /// Builds this pooler's objects ahead of its awakening into `scene`, a scene that is loading and
    /// not active yet, until `deadline`: built asleep and switched off, so nothing of theirs runs.
    /// True once all are built. The next AwakePooler with that scene active wakes these objects, in
    /// the order and with the names cloning would have given them, and clones only what the build
    /// ahead did not reach.
    bool Prebuild(Scene* scene, std::chrono::steady_clock::time_point deadline);
    /// Objects built ahead and not yet taken by an awakening (tests, reports).
    size_t prebuiltCount() const;
    /// Pooled objects of the last awakening that were built ahead and have not woken yet. The
    /// awakening leaves them asleep in their queues; each wakes, exactly as the awakening would
    /// have woken it (switched on under its clone's name, then off), when it is first taken from
    /// its pool or when WakeAsleep reaches it, whichever comes first.
    size_t asleepCount() const;
    /// Wakes sleeping pooled objects a whole queue at a time, in pool order, while fewer than
    /// `objects` objects (counting every object of each hierarchy) have woken and any are left;
    /// how many woke.
    size_t WakeAsleep(size_t objects);

    /// The queue of a tag, or null (tests and tools).
    const PoolQueue* FindQueue(std::string_view tag) const;

    void VisitFields(FieldVisitor& v) override;

private:
    struct Prebuilt {
        Handle<GameObject> parent;
        bool parentActive = true;
        std::vector<std::vector<Handle<GameObject>>> objects; // per pool, in clone order
        std::vector<std::vector<char>> active;                // authored activeSelf of each
        std::vector<std::vector<uint32_t>> sizes;             // objects in each hierarchy
        size_t pool = 0;                                      // next pool to build
        bool done = false;
    };
    /// One queue's objects left asleep by the awakening, in queue order. They stay at the front of
    /// their queue until taken (a queue only ever takes from its front and adds at its back), so
    /// the next one taken is always `objects[taken]`; those before `woken` are awake.
    struct Sleepers {
        std::vector<Handle<GameObject>> objects;
        std::vector<char> active;
        std::vector<uint32_t> sizes;
        size_t taken = 0, woken = 0;
    };
    GameObject* TakeFront(int queue, std::string_view tag, bool keepInRotation);
    static void RemoveCloneSuffixes(GameObject* go);
    /// Bookkeeping for the front object of a queue leaving it: woken first if it still sleeps.
    void LeavingFront(size_t queue);
    /// Wakes a sleeping object as the awakening would have (switched on under its clone's name,
    /// then off); the object, or null when it needs no waking.
    GameObject* SwitchOnSleeper(Sleepers& s, size_t i);
    void SwitchOffSleeper(Sleepers& s, size_t i);
    /// Clones a pool makes at awakening (its size within 0..kMaxSize).
    int ClonesOf(const Pool& pool) const;
    /// The parent built ahead, woken, when it was built into the active scene (the build may have
    /// been cut short); null (and the objects built ahead forgotten) otherwise.
    GameObject* TakePrebuiltParent();
    /// Pool i's objects built ahead, at most `count`, queued asleep (see asleepCount); how many.
    int TakePrebuilt(size_t i, int count, PoolQueue& queue, Sleepers& sleepers);

    Prebuilt m_prebuilt;
    /// Per queue, parallel to `queues`.
    std::vector<Sleepers> m_sleepers;
    size_t m_asleep = 0;
    size_t m_wakeCursor = 0; // first queue that may still hold sleepers
};

} // namespace ih
