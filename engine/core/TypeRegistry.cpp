/*
 * Holds two name-to-factory maps, filled by registration and read when an object is created by
 * name. An unknown name yields null, and a repeated name keeps its first factory and returns
 * false.
 */
#include "engine/core/TypeRegistry.h"

#include <map>

namespace ih {
namespace {
// The transparent comparator lets a string_view be looked up without building a string.
struct Tables {
    std::map<std::string, TypeRegistry::ComponentFactory, std::less<>> components;
    std::map<std::string, TypeRegistry::AssetFactory, std::less<>> assets;
};
// Built on first use, because registrations run during static initialisation, whose order across
// source files is not fixed.
Tables& T() {
    static Tables t;
    return t;
}
} // namespace

bool TypeRegistry::AddComponentType(const char* name, ComponentFactory f) {
    return T().components.emplace(name, f).second;
}
bool TypeRegistry::AddAssetType(const char* name, AssetFactory f) { return T().assets.emplace(name, f).second; }

std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view name) {
    auto it = T().components.find(name);
    return it == T().components.end() ? nullptr : it->second();
}

std::shared_ptr<Asset> TypeRegistry::CreateAsset(std::string_view name) {
    auto it = T().assets.find(name);
    return it == T().assets.end() ? nullptr : it->second();
}

bool TypeRegistry::HasComponentType(std::string_view n) { return T().components.count(n) > 0; }
bool TypeRegistry::HasAssetType(std::string_view n) { return T().assets.count(n) > 0; }

std::vector<std::string> TypeRegistry::componentTypeNames() {
    std::vector<std::string> v;
    for (auto& [k, _] : T().components) v.push_back(k);
    return v;
}

} // namespace ih
