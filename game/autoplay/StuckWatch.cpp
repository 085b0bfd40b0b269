#include "game/autoplay/StuckWatch.h"

#include <algorithm>

namespace ih {

void StuckWatch::Sample(float z, float now, bool counting) {
    // Backing off loses ground that has to be won back: the mark is the furthest point reached,
    // not the last one.
    if (!counting || !m_marked || z > m_markZ + kProgress) {
        m_marked = counting;
        m_markZ = z;
        m_markTime = now;
    }
    m_stuckFor = counting ? now - m_markTime : 0.f;
    m_longest = std::max(m_longest, m_stuckFor);
}

} // namespace ih
