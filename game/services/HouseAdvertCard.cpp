/*
 * Names the card's widgets, texts and truck list for a field visitor and holds no behaviour of its
 * own: HouseAdvertView creates the cards, fills in their texts and moves their widgets.
 */
#include "game/services/HouseAdvertCard.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace ih {

IH_REGISTER_COMPONENT(HouseAdvertCard);

void HouseAdvertCard::VisitFields(FieldVisitor& v) {
    v.Field("closeButton", closeButton);
    v.Field("countdownText", countdownText);
    v.Field("captionText", captionText);
    v.Field("truckNameText", truckNameText);
    v.Field("progressFill", progressFill);
    v.Field("captionENG", captionENG);
    v.Field("captionRU", captionRU);
    v.Field("paidENG", paidENG);
    v.Field("paidRU", paidRU);
    v.Field("trucks", trucks);
}

} // namespace ih
