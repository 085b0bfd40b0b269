/*
 * Looks up shop prices by item name in a visited asset that groups items by type. Both lookups
 * scan the groups in order and ignore the type, so a name listed twice gives the first cost.
 */
#include "game/menu/ShopCosts.h"

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace ih {

IH_REGISTER_ASSET(ShopCosts);

void ShopCosts::ItemCost::VisitFields(FieldVisitor& v) {
    v.Field("itemName", itemName);
    v.Field("cost", cost);
}

void ShopCosts::ItemType::VisitFields(FieldVisitor& v) {
    v.Field("shopItemType", shopItemType);
    v.Field("items", items);
}

void ShopCosts::VisitFields(FieldVisitor& v) {
    v.Field("itemsInShop", itemsInShop);
    v.Field("notes", notes);
}

bool ShopCosts::Contains(std::string_view itemName) const {
    for (const ItemType& group : itemsInShop)
        for (const ItemCost& item : group.items)
            if (item.itemName == itemName) return true;
    return false;
}

std::int32_t ShopCosts::ItemsCost(std::string_view itemName) const {
    for (const ItemType& group : itemsInShop)
        for (const ItemCost& item : group.items)
            if (item.itemName == itemName) return item.cost;
    // The 0 returned for an unknown name looks the same as a listed cost of 0; Contains tells the
    // two apart without logging an error.
    Debug::LogError("<color=red> Shop does not contain " + std::string(itemName) + " </color>");
    return 0;
}

} // namespace ih
