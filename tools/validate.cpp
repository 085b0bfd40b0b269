// `ironhaul-tools validate`: loads every data asset, template and scene and reports, with file and
// field, what an author got wrong. Module checks register through Validate.h.
#include "tools/Validate.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/data/DataReturnerBase.h"
#include "game/data/DataReturnersHolder.h"
#include "game/data/GunData.h"
#include "game/data/GunDataTuner.h"
#include "game/framework/GameEnums.h"
#include "game/pools/ObjectPoolerBase.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "tools/ToolRegistry.h"

#include <cstdio>
#include <set>

namespace ih::validate {

namespace {
struct NamedCheck {
    // Only the pointer is kept, so the text must live as long as the program, as a string literal
    // does.
    const char* name;
    CheckFunction check;
};
// A static inside a function exists from its first use on. Checks register while the globals of
// several source files are being initialised, in no fixed order between files, so a plain global
// vector might not be built yet.
std::vector<NamedCheck>& Checks() {
    static std::vector<NamedCheck> c;
    return c;
}
// Builds the index part of a field path: "pools" + Index(3) gives pools[3].
std::string Index(size_t i) {
    return "[" + std::to_string(i) + "]";
}
} // namespace

// Returns true only so that a constant at namespace scope can be initialised with the call, which
// registers the check before main runs.
bool RegisterCheck(const char* name, CheckFunction check) {
    Checks().push_back({name, check});
    return true;
}

void Report::Error(const std::string& file, const std::string& field, const std::string& message) {
    m_lines.push_back(file + ": " + field + ": " + message);
}
// For messages that already name their file, such as those of the loaders. They count as problems
// just like the lines of Error.
void Report::Line(const std::string& line) {
    m_lines.push_back(line);
}

// Asks the index, not the loaded documents, so a template whose file is broken still counts as
// present. Its own error is reported once and not again by everything that refers to it.
bool Content::HasTemplate(const std::string& name) const {
    const auto& index = AssetDatabase::Index("templates");
    return index.find(name) != index.end();
}

// Finds loaded templates only. The pointer leads into the templates vector and holds until that
// vector changes; null means no such document.
const LoadedDocument* Content::FindTemplate(std::string_view name) const {
    for (auto& t : templates)
        if (t.name == name) return &t;
    return nullptr;
}

const ObjectPoolerBase* Content::Pooler(std::string_view name) const {
    for (auto [file, pooler] : AssetsOf<ObjectPoolerBase>())
        if (file->name == name) return pooler;
    return nullptr;
}

std::vector<std::pair<const LoadedDocument*, GameObject*>> Content::AllObjects() const {
    std::vector<std::pair<const LoadedDocument*, GameObject*>> out;
    // Depth first, each parent before its children. A lambda cannot name itself, so it is passed
    // along as self for the recursion.
    auto walk = [&out](const LoadedDocument* doc, GameObject* go, auto& self) -> void {
        out.push_back({doc, go});
        for (int i = 0; i < go->transform()->childCount(); ++i)
            self(doc, go->transform()->GetChild(i)->gameObject(), self);
    };
    for (auto* list : {&templates, &scenes})
        for (auto& doc : *list)
            for (GameObject* r : doc.roots)
                walk(&doc, r, walk);
    return out;
}

namespace {

// Keys an author wrote that the asset's type does not know (a misspelt field is otherwise silently
// ignored and keeps its default).
void UnknownKeys(const nlohmann::json& authored, const nlohmann::json& known, const std::string& path,
                 const std::string& file, Report& report) {
    // known is what the asset writes out of its own fields, so a key it lacks is one the type does
    // not read. If the two sides differ in kind, say an object against null, nothing is compared.
    if (authored.is_object() && known.is_object()) {
        for (auto it = authored.begin(); it != authored.end(); ++it) {
            std::string field = path.empty() ? it.key() : path + "." + it.key();
            // At the top level "type" names the asset's class and is no field. Deeper down it is
            // checked like any other key.
            if (path.empty() && it.key() == "type") continue;
            auto k = known.find(it.key());
            if (k == known.end())
                report.Error(file, field, "unknown field (misspelt?)");
            else
                UnknownKeys(*it, *k, field, file, report);
        }
    } else if (authored.is_array() && known.is_array()) {
        // Elements are compared up to the shorter length; an element without a partner has nothing
        // to be checked against.
        for (size_t i = 0; i < authored.size() && i < known.size(); ++i)
            UnknownKeys(authored[i], known[i], path + Index(i), file, report);
    }
}

void LoadAssets(Content& content, Report& report) {
    for (const auto& [name, path] : AssetDatabase::Index("data")) {
        LoadedAsset loaded{name, path, nullptr, {}};
        std::vector<std::string> errors;
        // A file that gives no asset is still added to the content with a null asset, so code that
        // goes through content.assets has to test for null.
        loaded.asset = AssetDatabase::ReadAssetFile(path, &errors);
        for (auto& e : errors)
            report.Line(e);
        // The raw JSON is kept beside the asset because the loaded object cannot tell a field that
        // was left out from a name that did not resolve; CheckReturners and CheckTuners need that
        // difference.
        if (auto j = AssetDatabase::ReadJson(path, nullptr)) loaded.json = std::move(*j);
        content.assets.push_back(std::move(loaded));
    }
}

void LoadDocuments(Content& content, Report& report, Scene* scene) {
    for (const auto& [name, path] : AssetDatabase::Index("templates")) {
        std::string error;
        // This read serves only to get the error text for the report; the template to build comes
        // from FindTemplate.
        if (!AssetDatabase::ReadJson(path, &error)) {
            report.Line(error);
            continue;
        }
        const Template* t = AssetDatabase::FindTemplate(name);
        if (!t) continue;
        ObjectBuilder builder(path);
        builder.SetQuiet(true);
        GameObject* root = builder.BuildTemplate(*t, nullptr, scene);
        for (auto& e : builder.errors())
            report.Line(e);
        LoadedDocument doc{name, path, {}};
        // A template that could not be built stays in the list without roots, so FindTemplate
        // still finds it and AllObjects simply passes over it.
        if (root) doc.roots.push_back(root);
        content.templates.push_back(std::move(doc));
    }
    for (const auto& [name, path] : AssetDatabase::Index("scenes")) {
        std::string error;
        auto j = AssetDatabase::ReadJson(path, &error);
        if (!j) {
            report.Line(error);
            continue;
        }
        // Templates and scenes are all built into one shared scene, so the roots of this file are
        // those added from here on: with 40 roots before and 43 after, the document gets 40, 41
        // and 42.
        size_t before = scene->rootObjects().size();
        ObjectBuilder builder(path);
        builder.SetQuiet(true);
        builder.BuildScene(*j, scene);
        for (auto& e : builder.errors())
            report.Line(e);
        LoadedDocument doc{name, path, {}};
        for (size_t i = before; i < scene->rootObjects().size(); ++i)
            doc.roots.push_back(scene->rootObjects()[i]);
        content.scenes.push_back(std::move(doc));
    }
}

void CheckUnknownFields(const Content& content, Report& report) {
    for (auto& a : content.assets) {
        if (!a.asset) continue;
        // The asset writes itself into an empty object through the same VisitFields that describes
        // its fields, which gives UnknownKeys the set of known names without a separate list to
        // maintain.
        nlohmann::json known = nlohmann::json::object();
        FieldVisitor writer(FieldVisitor::Mode::Write, &known, nullptr, a.path);
        a.asset->VisitFields(writer);
        UnknownKeys(a.json, known, "", a.path, report);
    }
}

void CheckReturners(const Content& content, Report& report) {
    for (auto [file, returner] : content.AssetsOf<DataReturnerBase>()) {
        std::set<std::string> seen;
        std::string kind;
        bool mixed = false;
        for (size_t i = 0; i < returner->dataToHold.size(); ++i) {
            const auto& entry = returner->dataToHold[i];
            std::string field = "dataToHold" + Index(i);
            // An empty tag does not go into seen, so two empty tags are reported as empty and not
            // as a duplicate.
            if (entry.tag.empty())
                report.Error(file->path, field + ".tag", "empty tag");
            else if (!seen.insert(entry.tag).second)
                report.Error(file->path, field + ".tag",
                             "tag \"" + entry.tag + "\" is used twice in this returner");
            if (!entry.data) {
                auto list = file->json.find("dataToHold");
                // The authored entry is looked up with care, as the JSON may have another shape
                // than the loaded list. Without one nothing is reported here.
                const nlohmann::json* authored =
                    list != file->json.end() && list->is_array() && i < list->size() ? &(*list)[i] : nullptr;
                if (authored && (!authored->contains("data") || (*authored)["data"].is_null()))
                    report.Error(file->path, field + ".data", "no data asset given");
                continue; // a name that does not resolve is reported by the loader
            }
            // The first entry that has data sets the kind for the returner. A deviation only
            // raises a flag, so a mixed list gives one line and not one for each entry.
            if (kind.empty())
                kind = entry.data->typeName();
            else if (kind != entry.data->typeName())
                mixed = true;
        }
        if (mixed)
            report.Error(file->path, "dataToHold",
                         "holds data of several kinds; users expect one kind per returner");
    }
}

// A returner of gun data answers the guns' 27 codes; a missing code leaves a gun without data.
void CheckGunDataSets(const Content& content, Report& report) {
    for (auto [file, returner] : content.AssetsOf<DataReturnerBase>()) {
        // Either sign is enough: the name, or a single GunData among the entries. An empty
        // returner with GunData in its name is therefore still checked and reported as lacking all
        // codes.
        bool holdsGunData = file->name.find("GunData") != std::string::npos;
        for (auto& e : returner->dataToHold)
            holdsGunData |= dynamic_cast<GunData*>(e.data.get()) != nullptr;
        if (!holdsGunData) continue;
        std::set<std::string> tags;
        for (size_t i = 0; i < returner->dataToHold.size(); ++i) {
            const auto& e = returner->dataToHold[i];
            tags.insert(e.tag);
            if (!EnumFromName<GameEnums::GunDataType>(e.tag))
                report.Error(file->path, "dataToHold" + Index(i) + ".tag",
                             "\"" + e.tag + "\" is no gun data code (LrLdLs ... HrHdHs)");
            // Entries without data are left to CheckReturners, so they do not appear twice.
            if (e.data && !dynamic_cast<GunData*>(e.data.get()))
                report.Error(file->path, "dataToHold" + Index(i) + ".data",
                             std::string("is a ") + e.data->typeName() + ", not a GunData");
        }
        std::string missing;
        int count = 0;
        // Counts tags, not data: a code whose entry has no asset is not missing here. A misspelt
        // tag gives two lines, one for the tag and one for the code it leaves uncovered.
        for (auto code : GunDataTypesByValue())
            if (!tags.count(std::string(EnumToName(code)))) {
                missing += (missing.empty() ? "" : ", ") + std::string(EnumToName(code));
                count++;
            }
        if (count)
            report.Error(file->path, "dataToHold",
                         "gun data set lacks " + std::to_string(count) + " of the 27 codes: " + missing);
    }
}

void CheckTuners(const Content& content, Report& report) {
    for (auto [file, tuner] : content.AssetsOf<GunDataTuner>()) {
        // Complains only if the key is absent from the file. A name that was given but did not
        // resolve is a loader error.
        if (!tuner->gunDataReturner && !file->json.contains("gunDataReturner"))
            report.Error(file->path, "gunDataReturner", "no returner to fill");
        if (tuner->datas.size() > size_t(GunDataTuner::kMaxDatas))
            report.Error(file->path, "datas", std::to_string(tuner->datas.size()) + " assets, at most 27");
        const auto& codes = GunDataTypesByValue();
        // Entry i belongs to code i in the order of GunDataTypesByValue. The loop ends at the
        // shorter list, so a tuner that is only partly filled is checked as far as it goes.
        for (size_t i = 0; i < tuner->datas.size() && i < codes.size(); ++i) {
            auto& d = tuner->datas[i];
            std::string code(EnumToName(codes[i]));
            if (d) {
                // What setupdatas would store: play reads only the stored result.
                GunData tuned = *d;
                // Tuning is done on a copy, so the loaded asset keeps its stored values and the
                // two can be compared. The values must be equal, not just close.
                tuner->ApplyCode(tuned, codes[i]);
                if (d->rateofFire != tuned.rateofFire || d->battleUnit != tuned.battleUnit ||
                    d->targetingSpeed != tuned.targetingSpeed)
                    report.Error(d->sourcePath().empty() ? file->path : d->sourcePath(),
                                 "rateofFire/battleUnit/targetingSpeed",
                                 "not what " + file->name + " gives code " + code +
                                     "; run ironhaul-tools setupdatas");
            }
            // The asset's name must end with its code. For a name of 9 characters and a code of 6
            // the comparison starts at position 3; the length is tested first because the unsigned
            // subtraction would wrap for a shorter name.
            if (d && (d->name().size() < code.size() ||
                      d->name().compare(d->name().size() - code.size(), code.size(), code)))
                report.Error(file->path, "datas" + Index(i),
                             d->name() + " sits where the " + code +
                                 " asset belongs (entry i is tuned as code i)");
        }
        if (auto& r = tuner->gunDataReturner) {
            bool listed = r->dataToHold.size() == tuner->datas.size();
            for (size_t i = 0; listed && i < r->dataToHold.size(); ++i)
                listed =
                    r->dataToHold[i].data == tuner->datas[i] && r->dataToHold[i].tag == EnumToName(codes[i]);
            // Reported against the returner's own file if it has one, since that is the file the
            // command rewrites.
            if (!listed)
                report.Error(r->sourcePath().empty() ? file->path : r->sourcePath(), "dataToHold",
                             "does not list " + file->name +
                                 "'s assets under their codes; run ironhaul-tools setupdataRETURNER");
        }
        // Each test guards the next: the key must exist before it is indexed, and must be a string
        // before get reads it as one.
        for (auto* f : {"HighDamageBattleUnitName", "MediumDamageBattleUnitName", "LowDamageBattleUnitName"})
            if (!file->json.contains(f) || !file->json[f].is_string() ||
                file->json[f].get<std::string>().empty())
                report.Error(file->path, f, "no battle unit named");
    }
}

void CheckPoolers(const Content& content, Report& report) {
    for (auto [file, pooler] : content.AssetsOf<ObjectPoolerBase>()) {
        if (pooler->parentInScenePrefab && !content.HasTemplate(pooler->parentInScenePrefab.name))
            report.Error(file->path, "parentInScenePrefab",
                         "no template named \"" + pooler->parentInScenePrefab.name + "\"");
        std::set<std::string> seen;
        for (size_t i = 0; i < pooler->pools.size(); ++i) {
            const auto& pool = pooler->pools[i];
            std::string field = "pools" + Index(i);
            if (!seen.insert(pool.tag).second)
                report.Error(file->path, field + ".tag",
                             "tag \"" + pool.tag + "\" is used twice in this pooler");
            // Only the first trouble with the template is reported, as the later tests need the
            // earlier ones to hold. The tag is compared with the object name inside the template,
            // which may differ from the name it is indexed under.
            if (pool.prefab.name.empty())
                report.Error(file->path, field + ".prefab", "no template given");
            else if (!content.HasTemplate(pool.prefab.name))
                report.Error(file->path, field + ".prefab", "no template named \"" + pool.prefab.name + "\"");
            else if (const Template* t = AssetDatabase::FindTemplate(pool.prefab.name);
                     t && pool.tag != t->objectName())
                report.Error(file->path, field + ".tag",
                             "\"" + pool.tag + "\" differs from the name its template's clones carry \"" +
                                 t->objectName() + "\" (run set-tags-as-prefabs-name)");
            if (pool.size < 1 || pool.size > ObjectPoolerBase::Pool::kMaxSize)
                report.Error(file->path, field + ".size",
                             std::to_string(pool.size) + " is outside 1.." +
                                 std::to_string(ObjectPoolerBase::Pool::kMaxSize));
            if (pool.weight < 10 || pool.weight > 100)
                report.Error(file->path, field + ".weight",
                             std::to_string(pool.weight) + " is outside 10..100");
        }
    }
}

// A holder field left empty falls back to the asset named like the field; neither is an error.
template <class Holder, class Kind> void CheckHolders(const Content& content, Report& report) {
    for (auto& [doc, object] : content.AllObjects()) {
        GameObject* go = object;
        // Templates and scenes are both searched, so the same empty field is reported once for
        // each document and object that carries it.
        Holder* holder = go->GetComponent<Holder>();
        if (!holder) continue;
        nlohmann::json fields = nlohmann::json::object();
        // Writing the component's fields to JSON turns an unset reference into null under its
        // field name, so one loop serves every holder type without naming its fields.
        FieldVisitor writer(FieldVisitor::Mode::Write, &fields, nullptr, doc->path);
        holder->VisitFields(writer);
        for (auto& [key, value] : fields.items())
            if (value.is_null() && !std::dynamic_pointer_cast<Kind>(AssetDatabase::LoadAsset(key)))
                report.Error(doc->path, go->name() + "." + Holder::kTypeName + ": " + key,
                             std::string("not set, and there is no ") + Kind::kTypeName + " named " + key);
    }
}

// The order here is the order in which these checks run and report. The array exists only for the
// calls in its initialiser.
[[maybe_unused]] const bool kRegistered[] = {
    RegisterCheck("unknown fields", &CheckUnknownFields),
    RegisterCheck("data returners", &CheckReturners),
    RegisterCheck("gun data sets", &CheckGunDataSets),
    RegisterCheck("gun data tuners", &CheckTuners),
    RegisterCheck("object poolers", &CheckPoolers),
    RegisterCheck("pool holders", &CheckHolders<ObjectPoolersHolder, ObjectPoolerBase>),
    RegisterCheck("returner holders", &CheckHolders<DataReturnersHolder, DataReturnerBase>),
};

} // namespace

// Nothing here stops at the first problem: a failed step adds its lines and the next one runs, so
// an author sees everything in one go.
Report ValidateContent() {
    Report report;
    Debug::SetEchoToStderr(false); // loaders log as they go; the report says it once, with the field
    std::string project = AssetDatabase::root() + "/project.json";
    if (!LayerMask::LoadNames(project))
        report.Error(project, "layers", "missing or not a list of 32 layer names");
    for (auto& d : AssetDatabase::duplicateNames())
        report.Line(d + ": the same name twice (names must be unique)");
    Content content;
    // All assets and documents are loaded before the first check runs, because a check may look at
    // files other than the one it reports on.
    LoadAssets(content, report);
    Scene* scene = SceneManager::CreateEmptyScene("validate");
    LoadDocuments(content, report, scene);
    for (auto& c : Checks())
        c.check(content, report);
    // Must come after the checks, which still follow the GameObject pointers held in content. The
    // report holds only text and can outlive the scene.
    EngineLoop::Shutdown();
    Debug::SetEchoToStderr(true);
    return report;
}

} // namespace ih::validate

namespace {
[[maybe_unused]] const bool kTool = ih::tools::RegisterTool(
    {"validate", "check every data asset, template and scene for authoring errors (exit 1 on any)",
     [](CLI::App&) {
         return std::function<int()>([] {
             ih::validate::Report report = ih::validate::ValidateContent();
             for (auto& line : report.lines())
                 std::printf("%s\n", line.c_str());
             // The report has no warnings: one line of whatever origin is enough for exit code 1.
             if (!report.lines().empty()) {
                 std::printf("%zu problem(s) in %s\n", report.lines().size(),
                             ih::AssetDatabase::root().c_str());
                 return 1;
             }
             // The counts come from the index. They are printed only when the report is empty, so
             // no indexed file among them has left an error.
             std::printf("content under %s is valid: %zu data assets, %zu templates, %zu scenes\n",
                         ih::AssetDatabase::root().c_str(), ih::AssetDatabase::Index("data").size(),
                         ih::AssetDatabase::Index("templates").size(),
                         ih::AssetDatabase::Index("scenes").size());
             return 0;
         });
     }});
} // namespace
