/*
 * Shows one leaderboard in a window cloned from a template. Open closes the window that is up,
 * makes the clone, records it in g_current, connects its close button and has Fill write the texts
 * before the clone is activated. Fill picks Russian or English texts by the current language and
 * spreads the entries over the template's fixed rows. Close clears g_current and destroys the
 * window's object.
 */
#include "game/services/LeaderboardWindow.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/menu/Localization.h"
#include "game/services/GPGSIds.h"

#include <ctime>

namespace ih {

IH_REGISTER_COMPONENT(LeaderboardWindow);

namespace {

// Set by Open and cleared by Close, which keeps the display to one window at a time.
Handle<LeaderboardWindow> g_current;

// Gives null for a missing row or one with too few children, so callers test the result and a
// template lacking a cell just shows less.
Text* CellText(GameObject* row, int cell) {
    if (!row || cell >= row->transform()->childCount()) return nullptr;
    return row->transform()->GetChild(cell)->gameObject()->GetComponent<Text>();
}

// The day is in the machine's local time zone, so the same Unix time can show as different dates
// on two machines. A date such as 2024-03-05 takes 10 characters and the terminator, which fits
// the buffer.
std::string Date(std::int64_t unixTime) {
    const std::time_t t = std::time_t(unixTime);
    std::tm local{};
    localtime_r(&t, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// An index past the end gives an empty string, so a list that is too short leaves a blank text.
// The fallback is static because the result is a reference.
const std::string& Pick(const std::vector<std::string>& list, size_t i) {
    static const std::string none;
    return i < list.size() ? list[i] : none;
}

} // namespace

// m_marked is left out because Fill works it out anew.
void LeaderboardWindow::VisitFields(FieldVisitor& v) {
    v.Field("titleText", titleText);
    v.Field("emptyText", emptyText);
    v.Field("closeButton", closeButton);
    v.Field("closeLabel", closeLabel);
    v.Field("header", header);
    v.Field("rows", rows);
    v.Field("boardTitlesENG", boardTitlesENG);
    v.Field("boardTitlesRU", boardTitlesRU);
    v.Field("headersENG", headersENG);
    v.Field("headersRU", headersRU);
    v.Field("emptyENG", emptyENG);
    v.Field("emptyRU", emptyRU);
    v.Field("closeENG", closeENG);
    v.Field("closeRU", closeRU);
}

LeaderboardWindow* LeaderboardWindow::current() {
    return g_current.Get();
}

LeaderboardWindow* LeaderboardWindow::Open(const std::string& board,
                                           const std::vector<LeaderboardStore::Entry>& entries,
                                           const std::string& player) {
    // The old window goes first, while g_current still points to it.
    if (LeaderboardWindow* open = g_current.Get()) open->Close();
    GameObject* clone = Instantiate(AssetDatabase::FindTemplate(kTemplate));
    LeaderboardWindow* window = clone ? clone->GetComponent<LeaderboardWindow>() : nullptr;
    if (!window) return nullptr;
    g_current = window;
    if (Button* close = window->closeButton.Get()) close->onClick.AddListener([window] { window->Close(); });
    window->Fill(board, entries, player);
    clone->SetActive(true);
    return window;
}

void LeaderboardWindow::Fill(const std::string& board, const std::vector<LeaderboardStore::Entry>& entries,
                             const std::string& player) {
    const bool ru = Localization::currentLanguage() == GameEnums::Language::RU;
    // The order must match boardTitlesENG and boardTitlesRU, because the index of the matching ID
    // picks the title.
    const std::string ids[] = {GPGSIds::leaderboard_max_traveled_distance_per_session(),
                               GPGSIds::leaderboard_max_defeated_enemies_per_session(),
                               GPGSIds::leaderboard_max_traveled_distance_in_1_minute(),
                               GPGSIds::leaderboard_max_traveled_distance_in_3_minutes(),
                               GPGSIds::leaderboard_max_traveled_distance_in_5_minutes()};
    // A board that matches none of the IDs keeps its raw ID as the title. An empty board is never
    // matched, even against an ID that is itself empty.
    std::string title = board;
    for (size_t i = 0; i < std::size(ids); ++i)
        if (!board.empty() && ids[i] == board) title = Pick(ru ? boardTitlesRU : boardTitlesENG, i);
    if (Text* t = titleText.Get()) t->SetText(title);
    // Child 0 is the mark's place, so cell 1 takes text 0 and cell 4 takes text 3.
    for (int cell = 1; cell <= 4; ++cell)
        if (Text* t = CellText(header.Get(), cell))
            t->SetText(Pick(ru ? headersRU : headersENG, size_t(cell - 1)));
    if (Text* t = closeLabel.Get()) t->SetText(ru ? closeRU : closeENG);
    if (Text* t = emptyText.Get()) {
        t->SetText(ru ? emptyRU : emptyENG);
        t->gameObject()->SetActive(entries.empty());
    }
    // Reset here so that a second Fill does not keep the mark of the previous entries.
    m_marked = -1;
    // The template's rows set the limit: with 10 rows and 3 entries, rows 3 to 9 are hidden, while
    // an eleventh entry would not be shown.
    for (size_t i = 0; i < rows.size(); ++i) {
        GameObject* row = rows[i].Get();
        if (!row) continue;
        const bool used = i < entries.size();
        row->SetActive(used);
        if (!used) continue;
        const LeaderboardStore::Entry& e = entries[i];
        const bool own = e.player == player;
        if (own && m_marked < 0) m_marked = int(i);
        // Set for false as well as true, so a refilled row loses an old mark.
        if (row->transform()->childCount() > 0) row->transform()->GetChild(0)->gameObject()->SetActive(own);
        if (Text* t = CellText(row, 1)) t->SetText(std::to_string(e.rank));
        if (Text* t = CellText(row, 2)) t->SetText(e.player);
        if (Text* t = CellText(row, 3)) t->SetText(std::to_string(e.score));
        if (Text* t = CellText(row, 4)) t->SetText(Date(e.achievedAt));
    }
}

void LeaderboardWindow::Close() {
    // Only the current window clears the handle; closing one that has already been replaced must
    // not make current() forget its successor.
    if (g_current.Get() == this) g_current = nullptr;
    GameObject::Destroy(gameObject());
}

} // namespace ih
