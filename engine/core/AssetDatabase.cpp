/*
 * Maps file stems to paths under the assets root and loads the files on demand. The first lookup
 * that needs the index scans the three kinds of folder once; after that, assets and templates are
 * parsed when first asked for and kept in maps, while scenes are only resolved to paths. All of it
 * lives in one shared Db without locking. SetRoot empties everything, and the next lookup scans
 * again, so files added while running stay unseen until then.
 */
#include "engine/core/AssetDatabase.h"

#include "engine/core/AssetReader.h"
#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace ih {
namespace {
using Index_t = std::map<std::string, std::string, std::less<>>;
// The indexes hold paths and the last two maps hold loaded objects. Assets are shared with
// callers, but templates belong to this struct alone. The std::less<> comparators allow lookups by
// string_view without building a string.
struct Db {
    std::string root = "assets";
    bool indexed = false;
    Index_t data, templates, scenes;
    std::vector<std::string> duplicates;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> assets;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> loadedTemplates;
};
Db& D() {
    static Db d;
    return d;
}

void Scan(const std::string& kind, Index_t& into) {
    fs::path dir = fs::path(D().root) / kind;
    std::error_code ec;
    // A missing folder is no error; that kind just stays empty.
    if (!fs::is_directory(dir, ec)) return;
    std::vector<fs::path> files;
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end()); // same winner on every machine
    for (auto& p : files) {
        std::string stem = p.stem().string();
        // emplace keeps the entry already there, so the first path in sorted order wins: of
        // a/x.json and b/x.json, x means the one in a, and the pair is noted as a duplicate.
        auto [it, fresh] = into.emplace(stem, p.string());
        if (!fresh) D().duplicates.push_back(kind + ": " + stem + ": " + it->second + ", " + p.string());
    }
}

void EnsureIndexed() {
    Db& d = D();
    if (d.indexed) return;
    d.indexed = true;
    Scan("data", d.data);
    Scan("templates", d.templates);
    Scan("scenes", d.scenes);
}
} // namespace

// Destroys the loaded templates, so pointers obtained from FindTemplate must not be used
// afterwards. Assets that callers still hold stay alive, but a later load makes a separate object.
void AssetDatabase::SetRoot(const std::string& root) {
    Db& d = D();
    d.root = root;
    d.indexed = false;
    d.data.clear();
    d.templates.clear();
    d.scenes.clear();
    d.duplicates.clear();
    d.assets.clear();
    d.loadedTemplates.clear();
}

const std::string& AssetDatabase::root() { return D().root; }

const Index_t& AssetDatabase::Index(std::string_view kind) {
    EnsureIndexed();
    if (kind == "data") return D().data;
    if (kind == "templates") return D().templates;
    // Any other kind also ends up here, so a misspelled name yields the scenes.
    return D().scenes;
}

const std::vector<std::string>& AssetDatabase::duplicateNames() {
    EnsureIndexed();
    return D().duplicates;
}

std::optional<nlohmann::json> AssetDatabase::ReadJson(const std::string& path, std::string* error) {
    std::string text;
    if (!AssetReader::Read(path, text, error)) return std::nullopt;
    // The false argument turns off exceptions; bad input comes back as a discarded value instead.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = path + " is not valid JSON";
        return std::nullopt;
    }
    return j;
}

namespace {
// Makes the asset object named by "type"; fields come in a second step so that a cache entry can
// exist before the fields (and any assets they name) are read.
std::shared_ptr<Asset> CreateAsset(const std::string& path, std::optional<nlohmann::json>& j,
                                   std::vector<std::string>& errors) {
    std::string err;
    j = AssetDatabase::ReadJson(path, &err);
    if (!j) {
        errors.push_back(err);
        return nullptr;
    }
    // The order matters: contains comes before the [] lookup, which would insert a null "type" if
    // the key were absent.
    if (!j->is_object() || !j->contains("type") || !(*j)["type"].is_string()) {
        errors.push_back(path + ": \"type\" is missing");
        return nullptr;
    }
    std::string type = (*j)["type"].get<std::string>();
    auto a = TypeRegistry::CreateAsset(type);
    if (!a) {
        errors.push_back(path + ": type: unknown data asset type \"" + type + "\"");
        return nullptr;
    }
    a->SetName(fs::path(path).stem().string());
    a->SetSourcePath(path);
    return a;
}

// Problems in the fields are collected and do not discard the asset, which keeps whatever was
// read.
void ReadFields(Asset& a, nlohmann::json& j, std::vector<std::string>& errors) {
    FieldVisitor v(FieldVisitor::Mode::Read, &j, nullptr, a.sourcePath());
    a.VisitFields(v);
    for (auto& e : v.errors()) errors.push_back(e);
}
} // namespace

// Neither consults nor fills the cache for this file. A non-null result may still have field
// errors, so check the list as well.
std::shared_ptr<Asset> AssetDatabase::ReadAssetFile(const std::string& path, std::vector<std::string>* errors) {
    std::vector<std::string> local;
    std::optional<nlohmann::json> j;
    auto a = CreateAsset(path, j, local);
    if (a) ReadFields(*a, *j, local);
    if (errors) errors->insert(errors->end(), local.begin(), local.end());
    return a;
}

// A file that cannot be turned into an asset is cached as null, so its errors are logged once and
// later calls return null quietly. A name missing from the index is not cached and logs each time.
std::shared_ptr<Asset> AssetDatabase::LoadAsset(std::string_view name) {
    Db& d = D();
    if (auto it = d.assets.find(name); it != d.assets.end()) return it->second;
    EnsureIndexed();
    auto p = d.data.find(name);
    if (p == d.data.end()) {
        Debug::LogError("data asset \"" + std::string(name) + "\" not found under " + d.root + "/data");
        return nullptr;
    }
    std::vector<std::string> errors;
    std::optional<nlohmann::json> j;
    auto a = CreateAsset(p->second, j, errors);
    // If A names B and B names A, the inner request for A gets this entry instead of recursing
    // forever, though A's fields may be only partly read at that moment.
    d.assets.emplace(std::string(name), a); // before the fields: assets may name each other
    if (a) ReadFields(*a, *j, errors);
    for (auto& e : errors) Debug::LogError(e);
    return a;
}

bool AssetDatabase::SaveAsset(const Asset& a) {
    if (a.sourcePath().empty()) return false;
    nlohmann::json j = nlohmann::json::object();
    j["type"] = a.typeName();
    FieldVisitor v(FieldVisitor::Mode::Write, &j, nullptr, a.sourcePath());
    // VisitFields serves both reading and writing and so is not const; the cast lets a const asset
    // go through it in write mode.
    const_cast<Asset&>(a).VisitFields(v);
    std::string tmp = a.sourcePath() + ".tmp";
    {
        // The enclosing block closes the stream before the rename. Writing to a temporary file
        // first means the source is not truncated while the text is being produced.
        std::ofstream out(tmp);
        if (!out) return false;
        out << j.dump(2) << "\n";
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(tmp, a.sourcePath(), ec);
    return !ec;
}

// Unlike LoadAsset, an unknown name gives null without a log line, and a failed read is not
// cached, so the next call tries again. The database keeps ownership of the result.
const Template* AssetDatabase::FindTemplate(std::string_view name) {
    Db& d = D();
    if (auto it = d.loadedTemplates.find(name); it != d.loadedTemplates.end()) return it->second.get();
    EnsureIndexed();
    auto p = d.templates.find(name);
    if (p == d.templates.end()) return nullptr;
    std::string err;
    auto j = ReadJson(p->second, &err);
    if (!j) {
        Debug::LogError(err);
        return nullptr;
    }
    auto t = std::make_unique<Template>(std::string(name), p->second, std::move(*j));
    const Template* raw = t.get();
    d.loadedTemplates.emplace(std::string(name), std::move(t));
    return raw;
}

std::optional<std::string> AssetDatabase::ScenePath(std::string_view name) {
    EnsureIndexed();
    auto p = D().scenes.find(name);
    if (p == D().scenes.end()) return std::nullopt;
    return p->second;
}

std::shared_ptr<Asset> fields::LoadAssetByName(std::string_view name) { return AssetDatabase::LoadAsset(name); }

// Looks only at the index, so a template file with malformed JSON still counts as existing.
bool fields::TemplateExists(std::string_view name) {
    const auto& index = AssetDatabase::Index("templates");
    return index.find(name) != index.end();
}

} // namespace ih
