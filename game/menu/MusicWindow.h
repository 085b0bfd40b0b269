#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string_view>

namespace ih {

class Text;

/// The chase's music caption: who made the track that just started and what it is called. The
/// caption is this component's object; it shows when a track starts and hides itself after a
/// while, whatever the game's time scale.
class MusicWindow final : public Component {
    IH_COMPONENT(MusicWindow)
public:
    /// Real seconds a caption stays on screen.
    static constexpr float kShowSeconds = 10.f;

    Handle<Text> author;
    Handle<Text> track;

    void VisitFields(FieldVisitor& v) override;

    /// Sets both labels, shows the caption and starts DelayedHide (a caption shown again gets
    /// its full time: the earlier hide is dropped).
    void ShowMusic(std::string_view authorName, std::string_view trackName);
    /// Waits kShowSeconds of real time, then hides the caption.
    Routine DelayedHide();

private:
    RoutineHandle m_hide;
};

} // namespace ih
