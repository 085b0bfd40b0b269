/*
 * Shows the house advert cards and passes real time to the network that owns their state. Update
 * ticks the network, then redraws the open card from the network's clock, so the view keeps no
 * timing of its own. Open freezes the game, hides the scene's canvases and sets a truck on the
 * turntable; Close undoes this. A click on the close button goes to the network, which decides
 * whether the card may close and then calls Close here. Cards and showcase are built on first use
 * and afterwards switched on and off.
 */
#include "game/services/HouseAdvertView.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/menu/Localization.h"
#include "game/services/HouseAdvertCard.h"

#include <fmt/format.h>

#include <cmath>
#include <vector>

namespace ih {

IH_REGISTER_COMPONENT(HouseAdvertView);

namespace {

bool Russian() {
    return Localization::currentLanguage() == GameEnums::Language::RU;
}

// Degrees per real second the showcase truck turns.
constexpr float kTurnSpeed = 24;

} // namespace

HouseAdvertView* HouseAdvertView::Create(HouseAdvertising& network) {
    GameObject* go = GameObject::Create("[HouseAdverts]");
    GameObject::DontDestroyOnLoad(go);
    auto* view = go->AddComponent<HouseAdvertView>();
    view->m_network = &network;
    return view;
}

// If the view goes while a card is up, the game would otherwise stay frozen with its canvases off.
void HouseAdvertView::OnDestroy() {
    if (m_shown) Time::SetTimeScale(m_timeScaleBefore);
    RestoreSceneCanvases();
}

void HouseAdvertView::HideSceneCanvases() {
    m_scan.clear();
    FindObjectsOfType<Canvas>(m_scan);
    Transform* mine = transform()->root();
    for (Canvas* c : m_scan) {
        // Skipping disabled canvases keeps repeated calls from listing one twice, and leaves those
        // the game had switched off itself out of the later restore. The view's own cards share
        // its root and are passed over.
        if (!c->enabled() || c->transform()->root() == mine) continue;
        Transform* parent = c->transform()->parent();
        if (parent && parent->gameObject()->GetComponentInParent<Canvas>()) continue; // its root goes
        c->SetEnabled(false);
        m_hidden.push_back(c);
    }
}

void HouseAdvertView::RestoreSceneCanvases() {
    // Handles are used because a scene change behind the card may have destroyed some of these
    // canvases.
    for (Handle<Canvas>& c : m_hidden)
        if (Canvas* canvas = c.Get()) canvas->SetEnabled(true);
    m_hidden.clear();
}

HouseAdvertCard* HouseAdvertView::shownCard() const {
    return m_shown.Get();
}

HouseAdvertCard* HouseAdvertView::CardFor(HouseAdvertising::Card card) {
    const bool video = card == HouseAdvertising::Card::RewardedVideo;
    // A reference to the member, so the clone made below is remembered and the click listener is
    // added once per card, not at each opening.
    Handle<HouseAdvertCard>& slot = video ? m_video : m_interstitial;
    if (!slot) {
        GameObject* clone = Instantiate(
            AssetDatabase::FindTemplate(video ? kVideoTemplate : kInterstitialTemplate), transform());
        if (!clone) return nullptr;
        slot = clone->GetComponent<HouseAdvertCard>();
        if (HouseAdvertCard* c = slot.Get())
            if (Button* close = c->closeButton.Get())
                close->onClick.AddListener([this] {
                    if (m_network) m_network->CloseCard();
                });
    }
    return slot.Get();
}

void HouseAdvertView::ShowTruck(HouseAdvertCard& card) {
    if (!m_showcase) {
        GameObject* showcase = GameObject::Create("Showcase", gameObject()->scene());
        showcase->transform()->SetParent(transform());
        // Camera and turntable are children of this object, so their local positions count from
        // here and one SetActive switches the whole showcase.
        showcase->transform()->SetPosition(Vec3(0, kShowcaseDepth, 0));
        GameObject* eye = GameObject::Create("AdvertCamera", gameObject()->scene());
        eye->transform()->SetParent(showcase->transform());
        eye->transform()->SetLocalPosition(Vec3(0, 3.6f, -12.5f));
        eye->transform()->SetLocalEulerAngles(Vec3(14, 0, 0));
        Camera* camera = eye->AddComponent<Camera>();
        camera->depth = 100; // over every camera of the scene behind the card
        camera->clearColor = Color(0.10f, 0.12f, 0.17f, 1);
        camera->fieldOfView = 40;
        m_camera = camera;
        GameObject* turntable = GameObject::Create("Turntable", gameObject()->scene());
        turntable->transform()->SetParent(showcase->transform());
        turntable->transform()->SetLocalPosition(Vec3(0, 0, 0));
        m_showcase = showcase;
        m_turntable = turntable;
    }
    if (GameObject* old = m_truck.Get()) GameObject::Destroy(old);
    m_truck = nullptr;
    if (!card.trucks.empty()) {
        // The counter is shared by both cards and runs on between openings: with three trucks in
        // the list, successive openings show 0, 1, 2, 0. The empty check above also keeps the
        // modulo from dividing by zero.
        const std::string& name = card.trucks[m_nextTruck++ % card.trucks.size()];
        if (GameObject* truck = Instantiate(AssetDatabase::FindTemplate(name), m_turntable->transform())) {
            // A picture only: nothing of it may collide with the world.
            std::vector<Collider*> colliders;
            truck->GetComponentsInChildren<Collider>(colliders, true);
            for (Collider* c : colliders)
                c->SetEnabled(false);
            truck->transform()->SetLocalPosition(Vec3(0, 0, 0));
            m_truck = truck;
        }
        if (Text* label = card.truckNameText.Get()) label->SetText(name);
    }
    // Needed at every opening, since Close switches the showcase off.
    m_showcase->SetActive(true);
}

void HouseAdvertView::Open(HouseAdvertising::Card card) {
    HouseAdvertCard* shown = CardFor(card);
    if (!shown) return;
    // The time scale is saved just when no card is up. Opening a second card over the first would
    // otherwise save the 0 set here, and Close would leave the game frozen.
    if (!m_shown) {
        m_timeScaleBefore = Time::timeScale();
        Time::SetTimeScale(0);
    } else if (m_shown.Get() != shown) {
        m_shown->gameObject()->SetActive(false);
    }
    m_shown = shown;
    HideSceneCanvases();
    // No real countdown is negative, so the first RefreshCard is sure to write the text.
    m_shownCountdown = -1;
    m_shownPaid = false;
    if (Text* caption = shown->captionText.Get()) {
        const std::string& text = Russian() ? shown->captionRU : shown->captionENG;
        // The pattern is authored text, hence fmt::runtime. The int cast drops fractions: a reward
        // of 12.5 reads 12.
        caption->SetText(fmt::format(fmt::runtime(text), int(m_network ? m_network->rewardAmount() : 0)));
    }
    ShowTruck(*shown);
    shown->gameObject()->SetActive(true);
    // Brings the reused card up to date at once, so it doesn't show the countdown or progress of
    // its last use.
    RefreshCard();
}

void HouseAdvertView::Close() {
    // With no card up the time scale is left alone, as the saved value would be out of date.
    if (HouseAdvertCard* shown = m_shown.Get()) {
        shown->gameObject()->SetActive(false);
        Time::SetTimeScale(m_timeScaleBefore);
    }
    m_shown = nullptr;
    RestoreSceneCanvases();
    if (GameObject* showcase = m_showcase.Get()) showcase->SetActive(false);
}

void HouseAdvertView::Update() {
    if (!m_network) return;
    // Runs without a card too, because pending loads advance in Tick. Unscaled time is needed
    // since the time scale is 0 while a card is up.
    m_network->Tick(Time::unscaledDeltaTime());
    if (m_shown) {
        // Repeated each frame to catch canvases that appear or are switched on behind the card.
        HideSceneCanvases();
        RefreshCard();
    }
}

void HouseAdvertView::RefreshCard() {
    HouseAdvertCard* card = m_shown.Get();
    if (!card || !m_network) return;
    // The angle follows from the card's clock, so each card starts at 150 degrees. At 24 degrees a
    // second a turn takes 15 seconds; after 10 seconds the angle is 390, wrapped to 30.
    if (GameObject* table = m_turntable.Get())
        table->transform()->SetLocalEulerAngles(
            Vec3(0, float(std::fmod(m_network->cardSeconds() * kTurnSpeed + 150, 360.0)), 0));
    const bool video = m_network->card() == HouseAdvertising::Card::RewardedVideo;
    if (Button* close = card->closeButton.Get())
        if (close->gameObject()->activeSelf() != m_network->closeAvailable())
            close->gameObject()->SetActive(m_network->closeAvailable());
    if (RectTransform* fill = card->progressFill.Get()) {
        fill->anchorMax.x = float(m_network->videoProgress());
    }
    const double total = video ? HouseAdvertising::kVideoSeconds : HouseAdvertising::kCloseDelaySeconds;
    // Rounded up, so 2.3 seconds left shows 3, and the text goes blank exactly when the time is
    // reached. The text is set just when the number changes.
    const int left = std::max(0, int(std::ceil(total - m_network->cardSeconds())));
    if (left != m_shownCountdown) {
        m_shownCountdown = left;
        if (Text* countdown = card->countdownText.Get())
            countdown->SetText(left > 0 ? std::to_string(left) : "");
    }
    // The flag makes the caption change once per opening; Open clears it.
    if (video && m_network->videoRewardPaid() && !m_shownPaid) {
        m_shownPaid = true;
        if (Text* caption = card->captionText.Get())
            caption->SetText(fmt::format(fmt::runtime(Russian() ? card->paidRU : card->paidENG),
                                         int(m_network->rewardAmount())));
    }
}

} // namespace ih
