#pragma once
#include "engine/core/GameObject.h"
#include "game/weapons/FirePoint.h"

#include <string>
#include <utility>
#include <vector>

namespace ih::test {

/// A fire point with one gun point per (parent, location) name pair, switched on: the smallest
/// fire point whose location paths spell what a test needs ("Doors" + "Right" = "DoorsRight").
inline FirePoint* MakeTestFirePoint(const std::vector<std::pair<std::string, std::string>>& points,
                                    const char* name) {
    GameObject* root = GameObject::Create(name);
    root->SetActive(false);
    auto* fp = root->AddComponent<FirePoint>();
    for (auto& [group, location] : points) {
        Transform* parent = root->transform()->Find(group);
        if (!parent) {
            GameObject* g = GameObject::Create(group);
            g->transform()->SetParent(root->transform(), false);
            parent = g->transform();
        }
        GameObject* loc = GameObject::Create(location);
        loc->transform()->SetParent(parent, false);
        fp->gunsPoints.push_back(GunPoint{loc, nullptr, ""});
    }
    root->SetActive(true);
    return fp;
}

} // namespace ih::test
