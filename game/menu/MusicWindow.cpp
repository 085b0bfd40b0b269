/*
 * Shows the caption for a started track and hides it again through a coroutine, keeping at most
 * one hide pending.
 */
#include "game/menu/MusicWindow.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace ih {

IH_REGISTER_COMPONENT(MusicWindow);

void MusicWindow::VisitFields(FieldVisitor& v) {
    v.Field("author", author);
    v.Field("track", track);
}

void MusicWindow::ShowMusic(std::string_view authorName, std::string_view trackName) {
    if (Text* a = author.Get()) a->SetText(authorName);
    if (Text* t = track.Get()) t->SetText(trackName);
    gameObject()->SetActive(true);
    // Without this stop, a caption shown at 0 s and again at 6 s would vanish at 10 s instead of
    // 16 s.
    if (m_hide.running()) StopCoroutine(m_hide);
    m_hide = StartCoroutine(DelayedHide());
}

Routine MusicWindow::DelayedHide() {
    co_await WaitForSecondsRealtime{kShowSeconds};
    gameObject()->SetActive(false);
}

} // namespace ih
