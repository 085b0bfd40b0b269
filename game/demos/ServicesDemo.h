#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace ih {

/// Shows the advertising and leaderboard services on their own (scene "ServicesDemo"): the consent
/// window, an interstitial on the second press of Play, a rewarded video, sign-in and one board.
/// Player messages appear in the scene's message line. With --autoplay it walks through all of
/// them once: Disagree, Play twice, close the advert, watch a video to the end, sign in, open the
/// distance board and close it.
class ServicesDemo final : public Component {
    IH_COMPONENT(ServicesDemo)
public:
    Handle<GameObject> consentWindow;
    Handle<Button> agreeButton, disagreeButton;
    Handle<Button> playButton, videoButton, logInButton, leaderboardButton;
    Handle<Text> messageText, coinsText;

    void VisitFields(FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowCoins();
    Routine Autoplay();
    Routine RefreshCoins();
};

} // namespace ih
