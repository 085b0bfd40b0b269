#pragma once
#include "engine/core/Asset.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ih {
class GameObject;
class ObjectPoolerBase;
} // namespace ih

namespace ih::validate {

/// One data asset file as the validator read it.
struct LoadedAsset {
    std::string name, path;
    /// Null when the file could not be read as an asset at all.
    std::shared_ptr<Asset> asset;
    /// The file as authored.
    nlohmann::json json;
};

/// A template or scene file built (callbacks held back) so that checks can inspect its objects.
struct LoadedDocument {
    std::string name, path;
    /// The template's root, or the scene's roots.
    std::vector<GameObject*> roots;
};

/// Everything under the assets root, loaded once for all checks.
struct Content {
    std::vector<LoadedAsset> assets;
    std::vector<LoadedDocument> templates, scenes;

    /// Assets of one kind, in file order.
    template <class T> std::vector<std::pair<const LoadedAsset*, T*>> AssetsOf() const {
        std::vector<std::pair<const LoadedAsset*, T*>> out;
        for (auto& a : assets)
            if (auto* t = dynamic_cast<T*>(a.asset.get())) out.push_back({&a, t});
        return out;
    }
    bool HasTemplate(const std::string& name) const;
    /// The loaded template of that name, or null; its root object, or null.
    const LoadedDocument* FindTemplate(std::string_view name) const;
    static GameObject* RootOf(const LoadedDocument* doc) {
        return doc && !doc->roots.empty() ? doc->roots[0] : nullptr;
    }
    /// The pooler asset of that name, or null.
    const ObjectPoolerBase* Pooler(std::string_view name) const;
    /// Every object of every template and scene, roots first, depth first.
    std::vector<std::pair<const LoadedDocument*, GameObject*>> AllObjects() const;
};

/// Collects what an author got wrong, one line per problem: "file: field: message". A problem met
/// again (a template built inside several others) is kept once.
class Report {
public:
    void Error(const std::string& file, const std::string& field, const std::string& message);
    /// A line that already names its file and field (the loaders' own errors).
    void Line(const std::string& line);
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
    std::set<std::string> m_seen;
};

/// A content check: looks at the loaded content and reports problems.
using CheckFunction = void (*)(const Content& content, Report& report);

/// Adds a check that every `ironhaul-tools validate` run performs, in registration order. Each
/// module's content checks register from their own file in tools/:
///   static bool reg = ih::validate::RegisterCheck("weapons", &CheckWeapons);
bool RegisterCheck(const char* name, CheckFunction check);

/// Loads the content under the current assets root and runs every check; the report's lines are
/// the problems found (none: the content is valid).
Report ValidateContent();

} // namespace ih::validate
