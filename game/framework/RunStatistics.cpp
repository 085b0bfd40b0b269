/*
 * Tallies events by kind name in a fixed array, searched linearly and filled in order of first
 * appearance.
 */
#include "game/framework/RunStatistics.h"

namespace ih {

void RunStatistics::KindCounts::AddKind(const std::string& kind) {
    for (size_t i = 0; i < m_count; ++i)
        if (m_kinds[i].name == kind) return;
    // A kind already present keeps its count; once kMaxKinds is reached, new names are dropped.
    if (m_count < kMaxKinds) m_kinds[m_count++] = {kind, 0};
}

void RunStatistics::KindCounts::Count(const std::string& kind) {
    for (size_t i = 0; i < m_count; ++i)
        if (m_kinds[i].name == kind) {
            m_kinds[i].count++;
            return;
        }
    if (m_count < kMaxKinds) m_kinds[m_count++] = {kind, 1};
}

std::map<std::string, int64_t> RunStatistics::KindCounts::ByKind() const {
    std::map<std::string, int64_t> out;
    // Kinds added but never counted are left out of the result.
    for (size_t i = 0; i < m_count; ++i)
        if (m_kinds[i].count > 0) out[m_kinds[i].name] = m_kinds[i].count;
    return out;
}

void RunStatistics::KindCounts::Clear() {
    for (size_t i = 0; i < m_count; ++i)
        m_kinds[i].count = 0;
    m_count = 0;
}

} // namespace ih
