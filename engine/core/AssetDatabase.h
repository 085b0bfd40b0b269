#pragma once
#include "engine/core/Asset.h"
#include "engine/core/Template.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ih {

/// Finds and caches authored content under the assets root: data assets (data/**.json, with a
/// "type"), templates (templates/**.json) and scenes (scenes/*.json), each by its file stem.
class AssetDatabase {
public:
    /// Points at an assets folder and forgets every cache.
    static void SetRoot(const std::string& root);
    static const std::string& root();

    /// The shared, authored asset (loaded once), or null with one error line.
    static std::shared_ptr<Asset> LoadAsset(std::string_view name);
    template <class T>
    static std::shared_ptr<T> Load(std::string_view name) {
        return std::dynamic_pointer_cast<T>(LoadAsset(name));
    }
    /// Reads an asset file afresh (tools, validation); errors go to `errors`.
    static std::shared_ptr<Asset> ReadAssetFile(const std::string& path, std::vector<std::string>* errors);
    /// Writes the asset back to its source file (design-time tools).
    static bool SaveAsset(const Asset& a);

    static const Template* FindTemplate(std::string_view name);
    static std::optional<std::string> ScenePath(std::string_view name);

    /// Every indexed file by kind ("data", "templates", "scenes"): stem -> path.
    static const std::map<std::string, std::string, std::less<>>& Index(std::string_view kind);
    /// Stems found more than once within a kind, as "kind: stem: path, path".
    static const std::vector<std::string>& duplicateNames();
    /// Reads a JSON file; nullopt (and `error`) when unreadable or malformed.
    static std::optional<nlohmann::json> ReadJson(const std::string& path, std::string* error);
};

} // namespace ih
