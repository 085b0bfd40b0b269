#pragma once
#include "engine/core/Object.h"
#include "engine/core/Template.h"

#include <vector>

namespace ih {

class Button;
class FieldVisitor;
class GameObject;

/// The authored widgets of the customization screen (truck shop and gun shop); the code never
/// creates them, except the select-gun buttons it clones from their template.
struct Customization {
    /// Root window of the screen.
    Handle<GameObject> CustomizationWindow;
    Handle<GameObject> TruckSectionWindow;
    Handle<Button> TrucksSectionButton;
    Handle<Button> ChangeTruckButton;
    Handle<Button> UpgradeFirePointButton;
    /// Info panel of an offered truck model: a text label and a LocalizedText with its base texts.
    Handle<GameObject> TruckInfoWindow;
    Handle<GameObject> GunSectionWindow;
    Handle<Button> GunSectionButton;
    /// A select-gun button: images, a button and a ShopGunHandler, on a world-space canvas.
    TemplateRef SelectGunButtonPrefab;
    /// The select-gun buttons cloned for the gun points of the preview truck (run time).
    std::vector<Handle<GameObject>> selectGunButtons;
    Handle<Button> ChangeGunButton;
    /// Stat widgets: a slider (level 1 to 3), a label and an upgrade button with a price text.
    Handle<GameObject> RateOfFireStat;
    Handle<GameObject> DamageStat;
    Handle<GameObject> TargetingSpeedStat;
    /// Info panel of an offered gun model (turrets 2 and 3).
    Handle<GameObject> GunInfoWindow;
    /// Coin display: a text label and a button that offers a rewarded video.
    Handle<GameObject> coins;
    /// Experience toward the next level: a slider and a text label with the level.
    Handle<GameObject> experience;
    /// Buy button; its child text shows the price.
    Handle<Button> BuyButton;

    void VisitFields(FieldVisitor& v);
};

} // namespace ih
