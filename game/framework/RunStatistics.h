#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>

namespace ih {

/// What a run did, gathered in one place: the game code feeds these counters where things happen
/// and the run report's sections read them. Process-wide; each group starts again where its
/// figures begin (a handler waking, a demo starting) and keeps its values after its scene is gone,
/// so a report written at exit still shows them. Feeding a counter never allocates.
struct RunStatistics {
    /// What the guns did (every gun, player's and enemies').
    struct Guns {
        /// Projectiles that left a barrel.
        uint64_t shots = 0;
        /// Damage (or blast healing) applied to a condition by a projectile.
        uint64_t hits = 0;
    };
    /// How the road was laid; starts again when a road handler wakes.
    struct Road {
        /// Tiles laid, and laid again after an earlier use.
        int64_t tilesLaid = 0;
        int64_t tilesReused = 0;
        /// Largest distance between the end of one laid tile and the start of the next, metres.
        float maxGap = 0;
        /// How far behind the player, metres, the nearest reused tile ended when it was taken again
        /// (infinity while none was reused); negative means a tile was pulled from under the player.
        float minReuseBehind = std::numeric_limits<float>::infinity();
        /// Road props knocked down.
        int64_t propsKnocked = 0;
    };
    /// Counts by kind for a few named kinds, held in place: the names are given before play
    /// (AddKind), so counting in play never allocates.
    struct KindCounts {
        static constexpr size_t kMaxKinds = 8;
        /// Makes room for `kind` (nothing when it is there or every place is taken).
        void AddKind(const std::string& kind);
        /// One more of `kind`; a kind not added takes a free place, if any.
        void Count(const std::string& kind);
        /// Kinds counted at least once, with their counts.
        std::map<std::string, int64_t> ByKind() const;
        /// Forgets every kind.
        void Clear();

    private:
        struct Kind {
            std::string name;
            int64_t count = 0;
        };
        std::array<Kind, kMaxKinds> m_kinds{};
        size_t m_count = 0;
    };
    /// The chase's enemies and road events.
    struct Chase {
        /// Enemies launched; starts again when an enemy handler wakes.
        int64_t enemiesSpawned = 0;
        /// Road events generated, by the name of the pooled object (its pool tag); starts again
        /// when an event handler starts its checks.
        KindCounts events;
    };

    static Guns guns;
    static Road road;
    static Chase chase;
};

inline RunStatistics::Guns RunStatistics::guns{};
inline RunStatistics::Road RunStatistics::road{};
inline RunStatistics::Chase RunStatistics::chase{};

} // namespace ih
