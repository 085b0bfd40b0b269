#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace ih {

/// The widgets of one house advert card (a full-screen canvas template) and its authored texts in
/// both languages. `{0}` in the reward texts is the amount of coins.
class HouseAdvertCard final : public Component {
    IH_COMPONENT(HouseAdvertCard)
public:
    Handle<Button> closeButton;
    /// Seconds until the close button shows (interstitial), or until the reward (video).
    Handle<Text> countdownText;
    Handle<Text> captionText;
    /// The shown truck's name.
    Handle<Text> truckNameText;
    /// Stretched from 0 to the full width of its parent as the video plays.
    Handle<RectTransform> progressFill;
    std::string captionENG, captionRU;
    /// Videos: shown once the reward is paid.
    std::string paidENG, paidRU;
    /// Trucks shown in turn (template names under templates/trucks).
    std::vector<std::string> trucks;

    void VisitFields(FieldVisitor& v) override;
};

} // namespace ih
