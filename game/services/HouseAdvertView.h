#pragma once
#include "engine/core/Component.h"
#include "game/services/HouseAdvertising.h"

#include <string>
#include <vector>

namespace ih {

class Camera;
class Canvas;
class HouseAdvertCard;

/// Draws the house adverts and runs their clock. It lives on an object of its own that survives
/// scene loads, as an advert stays up while the game changes scenes behind it. A card is a
/// screen canvas over everything; its middle is open onto a showcase far below the world, where
/// a camera of its own films one of the trucks turning. While a card is up the game behind it
/// stands still (time scale 0) and its own windows are hidden, as behind an advert on a phone;
/// advert timing is real time.
class HouseAdvertView final : public Component {
    IH_COMPONENT(HouseAdvertView)
public:
    /// Templates of the two cards (assets/templates/ui).
    static constexpr const char* kInterstitialTemplate = "HouseInterstitialCard";
    static constexpr const char* kVideoTemplate = "HouseRewardedCard";
    /// Where the showcase stands, metres: far from any road or menu.
    static constexpr float kShowcaseDepth = -5000;

    HouseAdvertView() { UseTicks(kTickUpdate); }
    static HouseAdvertView* Create(HouseAdvertising& network);

    void Update() override;
    void OnDestroy() override;

    void Open(HouseAdvertising::Card card);
    void Close();
    /// The network is going away.
    void Detach() { m_network = nullptr; }
    /// The card on screen (tests and the bot press its close button).
    HouseAdvertCard* shownCard() const;

private:
    HouseAdvertCard* CardFor(HouseAdvertising::Card card);
    void ShowTruck(HouseAdvertCard& card);
    void RefreshCard();
    /// Switches off every other canvas (the card's middle is open onto the showcase, and UI draws
    /// over every camera), including those of a scene that loads while the card is up.
    void HideSceneCanvases();
    void RestoreSceneCanvases();

    HouseAdvertising* m_network = nullptr;
    Handle<HouseAdvertCard> m_interstitial, m_video, m_shown;
    Handle<GameObject> m_showcase, m_turntable, m_truck;
    Handle<Camera> m_camera;
    std::vector<Canvas*> m_scan;
    std::vector<Handle<Canvas>> m_hidden;
    size_t m_nextTruck = 0;
    int m_shownCountdown = -1;
    bool m_shownPaid = false;
    float m_timeScaleBefore = 1;
};

} // namespace ih
