#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/LeaderboardStore.h"

#include <string>
#include <vector>

namespace ih {

/// The desktop display of one leaderboard: its top rows (rank, name, score, date), the player's
/// own row marked, in the current language. Built from the "LeaderboardWindow" template in the
/// active scene when opened and gone when closed (or when the scene is replaced).
class LeaderboardWindow final : public Component {
    IH_COMPONENT(LeaderboardWindow)
public:
    static constexpr const char* kTemplate = "LeaderboardWindow";

    Handle<Text> titleText;
    Handle<Text> emptyText;
    Handle<Button> closeButton;
    Handle<Text> closeLabel;
    /// The column heads: children 1..4 of this object carry the texts (as in a row).
    Handle<GameObject> header;
    /// One per shown rank: child 0 is the mark of the player's own row, children 1..4 the rank,
    /// name, score and date texts.
    std::vector<Handle<GameObject>> rows;
    /// Board names in the order of the GPGSIds constants (distance per session, enemies per
    /// session, distance in 1, 3 and 5 minutes).
    std::vector<std::string> boardTitlesENG, boardTitlesRU;
    /// Rank, name, score, date.
    std::vector<std::string> headersENG, headersRU;
    std::string emptyENG, emptyRU, closeENG, closeRU;

    void VisitFields(FieldVisitor& v) override;

    /// Shows `entries` of `board`; `player` is the signed-in profile's name. Null when the template
    /// is missing.
    static LeaderboardWindow* Open(const std::string& board,
                                   const std::vector<LeaderboardStore::Entry>& entries,
                                   const std::string& player);
    /// The window on screen, or null.
    static LeaderboardWindow* current();
    void Fill(const std::string& board, const std::vector<LeaderboardStore::Entry>& entries,
              const std::string& player);
    void Close();
    /// Index of the marked row, or -1.
    int markedRow() const { return m_marked; }

private:
    int m_marked = -1;
};

} // namespace ih
