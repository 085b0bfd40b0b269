/*
 * Ties a type's kTypeName to a function that makes a fresh instance, so an object can be created
 * from a string alone. The macros register through the initialiser of a static variable, so a name
 * is found only once that initialiser has run.
 */
#pragma once
#include "engine/core/Asset.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ih {

/// Component and asset types by their registered names, for loading JSON. Each type registers
/// once, in its own source file, with IH_REGISTER_COMPONENT / IH_REGISTER_ASSET.
class TypeRegistry {
public:
    using ComponentFactory = std::unique_ptr<Component> (*)();
    using AssetFactory = std::shared_ptr<Asset> (*)();

    static bool AddComponentType(const char* name, ComponentFactory f);
    static bool AddAssetType(const char* name, AssetFactory f);
    static std::unique_ptr<Component> CreateComponent(std::string_view name);
    static std::shared_ptr<Asset> CreateAsset(std::string_view name);
    static bool HasComponentType(std::string_view name);
    static bool HasAssetType(std::string_view name);
    static std::vector<std::string> componentTypeNames();

    template <class T>
    static bool RegisterComponent() {
        // A lambda without captures converts to the plain function pointer the table stores. T
        // needs a default constructor and kTypeName.
        return AddComponentType(T::kTypeName, []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
    }
    template <class T>
    static bool RegisterAsset() {
        return AddAssetType(T::kTypeName, []() -> std::shared_ptr<Asset> { return std::make_shared<T>(); });
    }
};

// The ## operator pastes its operands unexpanded, so the second level is needed to turn __LINE__
// into its number first, as in ih_registered_12.
#define IH_REG_CAT2(a, b) a##b
#define IH_REG_CAT(a, b) IH_REG_CAT2(a, b)
#define IH_REGISTER_COMPONENT(Type)                                                              \
    [[maybe_unused]] static const bool IH_REG_CAT(ih_registered_, __LINE__) =                   \
        ::ih::TypeRegistry::RegisterComponent<Type>()
#define IH_REGISTER_ASSET(Type)                                                                  \
    [[maybe_unused]] static const bool IH_REG_CAT(ih_registered_, __LINE__) =                   \
        ::ih::TypeRegistry::RegisterAsset<Type>()

} // namespace ih
