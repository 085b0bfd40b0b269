/*
 * Exposes the chase screen's widget references to the field visitor by name, which is how the
 * scene fills them. The holder hands over three groups, and the window and read-out groups then
 * list their own handles.
 */
#include "game/session/GeneralGameUIHolder.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/MusicWindow.h"
#include "game/session/TaskWindow.h"

namespace ih {

IH_REGISTER_COMPONENT(GeneralGameUIHolder);

void Windows::VisitFields(FieldVisitor& v) {
    v.Field("taskWindow", taskWindow);
    v.Field("musicWindow", musicWindow);
}

void OtherUI::VisitFields(FieldVisitor& v) {
    v.Field("playerConditionValue", playerConditionValue);
    v.Field("targetConditionValue", targetConditionValue);
    v.Field("changeCameraBehaviour", changeCameraBehaviour);
    v.Field("restartButton", restartButton);
    v.Field("returnToMenuButton", returnToMenuButton);
    v.Field("defeatedEnemiesCount", defeatedEnemiesCount);
    v.Field("traveledDistanceCount", traveledDistanceCount);
}

void GeneralGameUIHolder::VisitFields(FieldVisitor& v) {
    v.Field("controls", controls);
    // Windows and OtherUI are plain structs, not components, so they are visited through the
    // holder.
    v.Field("windows", windows);
    v.Field("otherUI", otherUI);
}

} // namespace ih
