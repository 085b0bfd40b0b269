// Content check of the shop's price lists: every item is named after something the shop sells, no
// item twice, no negative cost, and a list that prices one member of a group prices all of it, so
// that nothing in the shop is free by accident (a missing item costs 0 in play).
#include "game/menu/ShopCosts.h"
#include "tools/Validate.h"

#include <set>
#include <string>
#include <vector>

namespace ih::validate {
namespace {

using Item = GameEnums::ShopItemType;

// What a group sells: every truck, every gun but None, the three levels above the first.
std::vector<std::string> Members(Item kind) {
    std::vector<std::string> names;
    switch (kind) {
    case Item::Truck:
        for (const auto& m : EnumMembers<GameEnums::Truck>())
            names.emplace_back(m.name);
        break;
    case Item::Gun:
        for (const auto& m : EnumMembers<GameEnums::Gun>())
            if (m.value != GameEnums::Gun::None) names.emplace_back(m.name);
        break;
    case Item::FirePoint:
        names = {"DM_FPType", "DMP_FPType", "DCMP_FPType"};
        break;
    case Item::GunLevel:
        break; // upgrade prices are fixed in code; a designer's entries here are notes only
    }
    return names;
}

void CheckShopCosts(const Content& content, Report& report) {
    for (auto& [file, costs] : content.AssetsOf<ShopCosts>()) {
        std::set<std::string> seen;
        for (size_t g = 0; g < costs->itemsInShop.size(); ++g) {
            const ShopCosts::ItemType& group = costs->itemsInShop[g];
            const std::vector<std::string> members = Members(group.shopItemType);
            const std::set<std::string> sells(members.begin(), members.end());
            const std::string where = "itemsInShop[" + std::to_string(g) + "]";
            for (size_t i = 0; i < group.items.size(); ++i) {
                const ShopCosts::ItemCost& item = group.items[i];
                const std::string field = where + ".items[" + std::to_string(i) + "]";
                if (group.shopItemType != Item::GunLevel && !sells.count(item.itemName))
                    report.Error(file->path, field + ".itemName",
                                 "\"" + item.itemName + "\" is nothing the " +
                                     std::string(EnumToName(group.shopItemType)) + " group sells");
                if (!seen.insert(item.itemName).second)
                    report.Error(file->path, field + ".itemName",
                                 "\"" + item.itemName + "\" is priced twice (only the first counts)");
                if (item.cost < 0) report.Error(file->path, field + ".cost", "must not be negative");
            }
            for (const std::string& name : members)
                if (!costs->Contains(name))
                    report.Error(file->path, where, "prices no " + name + " (it would be free)");
        }
    }
}

[[maybe_unused]] const bool kRegistered = RegisterCheck("shop costs", &CheckShopCosts);

} // namespace
} // namespace ih::validate
