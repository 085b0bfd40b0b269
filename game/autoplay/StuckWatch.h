#pragma once

namespace ih {

/// How long the bot's truck has gone without moving on along the road (+z). Fed a sample now and
/// then; a sample taken while the truck stands on purpose (no session, braking for a roadblock)
/// starts the count again from where the truck is.
class StuckWatch {
public:
    /// Metres along +z beyond the last mark that count as moving on.
    static constexpr float kProgress = 2.f;

    /// `z`: the truck's world z, metres; `now`: seconds (real time); `counting`: false while the
    /// truck is meant to stand.
    void Sample(float z, float now, bool counting);
    /// Seconds since the truck last moved on (0 while not counting).
    float stuckFor() const { return m_stuckFor; }
    /// The longest stretch seen so far, seconds.
    float longest() const { return m_longest; }

private:
    bool m_marked = false;
    float m_markZ = 0, m_markTime = 0;
    float m_stuckFor = 0, m_longest = 0;
};

} // namespace ih
