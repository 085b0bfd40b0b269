// The designer's bulk edits of fire-point data assets, one subcommand each, and the content checks
// of the weapons: every gun, fire point and battle unit the data names has its template and pool.
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/data/GunData.h"
#include "game/framework/GameEnums.h"
#include "game/pools/ObjectPoolerBase.h"
#include "game/weapons/FirePoint.h"
#include "game/weapons/FirePointData.h"
#include "game/weapons/FirePointSetUp.h"
#include "tools/ToolRegistry.h"
#include "tools/Validate.h"

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ih {
namespace {

using Edit = void (FirePointData::*)();

// One command's parsed options. A seed of 0 means that none was given, so RunEdit leaves the
// random state as it is.
struct Options {
    std::vector<std::string> assets;
    uint64_t seed = 0;
};

// Applies one member function of FirePointData to each named asset and writes it back straight
// away. Assets saved before a failure stay changed on disk: with three names and a bad second one,
// the first and third are still edited and the exit code is 1.
int RunEdit(const Options& o, Edit edit, const char* what) {
    // Seeded once before the loop, not once per asset, so the result of a random edit depends on
    // the order of the names as well as on the seed.
    if (o.seed) Random::InitState(o.seed);
    int failures = 0;
    for (const std::string& name : o.assets) {
        auto data = AssetDatabase::Load<FirePointData>(name);
        if (!data) {
            Debug::LogError(name + " is not a FirePointData asset");
            failures++;
            continue;
        }
        (data.get()->*edit)();
        // The edit above changes the object in memory; the file changes here. A failed write skips
        // the success line below.
        if (!AssetDatabase::SaveAsset(*data)) {
            Debug::LogError("could not write " + name + " to " + data->sourcePath());
            failures++;
            continue;
        }
        std::printf("%s: %s on %zu gun configurations\n", name.c_str(), what,
                    data->gunsConfigurations.size());
    }
    return failures ? 1 : 0;
}

// Binds a command name to one edit so that the edits share their options and RunEdit. The name is
// captured as a bare pointer and must outlive the command, which the string literals passed below
// do.
bool Register(const char* name, const char* description, Edit edit) {
    return tools::RegisterTool(
        {name, description, [name, edit](CLI::App& sub) {
             // Shared with the returned function, because the parser fills the options after setup
             // has ended and the edit reads them later still.
             auto o = std::make_shared<Options>();
             // Named on purpose: the player's own data must never be edited by accident.
             sub.add_option("--asset", o->assets, "FirePointData asset(s) to edit")->required();
             sub.add_option("--seed", o->seed, "seed for the random edits");
             return std::function<int()>([o, name, edit] { return RunEdit(*o, edit, name); });
         }});
}

// One initializer registers all the edits in the order written. The && chain stops at the first
// call that returns false, so each registration depends on the ones before it having returned
// true.
[[maybe_unused]] const bool kEdits =
    Register("SetAllToFirstTrackingGroup",
             "put every gun of a fire-point data asset into the first tracking group",
             &FirePointData::SetAllToFirstTrackingGroup) &&
    Register("SetAllToSecondTrackingGroup", "put every gun into the second tracking group",
             &FirePointData::SetAllToSecondTrackingGroup) &&
    Register("SetAllToRandomTrackingGroup", "give every gun a random group (static group guns become Static)",
             &FirePointData::SetAllToRandomTrackingGroup) &&
    Register("SetAllGunsToStatic", "make every gun keep its mounting direction",
             &FirePointData::SetAllGunsToStatic) &&
    Register("SetAllGunsToTracking", "make every gun turn toward its target",
             &FirePointData::SetAllGunsToTracking) &&
    Register("SetAllGunsToNone", "leave every gun location empty", &FirePointData::SetAllGunsToNone) &&
    Register("SetAllGunsToRandom", "put a random gun (or none) on every location",
             &FirePointData::SetAllGunsToRandom) &&
    Register("SetAllGunDataTypesToLrLd", "give every gun the gun data LrLdLs",
             &FirePointData::SetAllGunDataTypesToLrLd) &&
    Register("SetAllGunDataTypesToRandom", "give every gun a random gun data code",
             &FirePointData::SetAllGunDataTypesToRandom) &&
    Register("ResetFirePointData", "the starting guns of a new player", &FirePointData::ResetData);

// ---- content checks ----

void NeedPool(const validate::Content& content, validate::Report& report, const char* pooler,
              const std::string& tag, const std::string& why) {
    // Looks for an exact, case-sensitive tag match and reports against the pooler's own file,
    // since that is where the pool has to be added. The why text tells the author what needs the
    // pool.
    const ObjectPoolerBase* p = content.Pooler(pooler);
    if (!p) return; // a missing pooler is the poolers check's business
    for (auto& pool : p->pools)
        if (pool.tag == tag) return;
    report.Error(p->sourcePath(), "pools", "no pool tagged \"" + tag + "\" (" + why + ")");
}

// Ties code and data together by spelling: a Gun or FirePointType member's name must also be the
// name of a template and the tag of a pool. Adding a member to either enum therefore makes this
// check ask for both. Battle units come from the gun data instead, and the effects from a fixed
// list.
void CheckWeapons(const validate::Content& content, validate::Report& report) {
    for (const auto& m : EnumMembers<GameEnums::Gun>()) {
        // None stands for an empty location, so it needs neither a template nor a pool.
        if (m.value == GameEnums::Gun::None) continue;
        const std::string name(m.name);
        // RootOf accepts a null document, so an absent template and one without roots both end as
        // a null root and share the first message below.
        GameObject* root = validate::Content::RootOf(content.FindTemplate(name));
        if (!root)
            report.Error("templates", name, "no gun template named after this GameEnums.Gun member");
        else if (!FirePointSetUp::GunOn(root))
            report.Error(content.FindTemplate(name)->path, name, "the template's root has no gun component");
        // Runs whatever the template tests found, so a new gun that lacks both its template and
        // its pool gets both problems in one run.
        NeedPool(content, report, "GunsPooler", name, "a fire point mounts it");
    }
    for (const auto& m : EnumMembers<GameEnums::FirePointType>()) {
        const std::string name(m.name);
        const validate::LoadedDocument* doc = content.FindTemplate(name);
        GameObject* root = validate::Content::RootOf(doc);
        auto* fp = root ? root->GetComponent<FirePoint>() : nullptr;
        // One test covers three cases: no template, a template without roots, and a root without a
        // FirePoint. Past it doc cannot be null, which the use of doc->path in the loop below
        // relies on. The skip also leaves out the pool test for this type.
        if (!fp) {
            report.Error("templates", name, "no fire-point template with a FirePoint named after this type");
            continue;
        }
        for (size_t i = 0; i < fp->gunsPoints.size(); ++i) {
            // A location is identified by names in the hierarchy and not by a stored enum value,
            // so renaming the location or its parent in the template can break the match with
            // GunLocation.
            const std::string path = GunPoint::PathOf(fp->gunsPoints[i].gunsLocation.Get());
            if (!EnumFromName<GameEnums::GunLocation>(path))
                report.Error(doc->path, "gunsPoints[" + std::to_string(i) + "]",
                             "parent and location names spell \"" + path + "\", which is no GunLocation");
        }
        NeedPool(content, report, "TrucksFirePointPooler", name, "trucks take their fire point by type");
    }
    // Battle units already looked at. Several gun data assets may fire the same unit, and
    // insert().second is true for the first of them alone, so two guns naming one unit lead to one
    // check, and a pool problem names the first gun in file order.
    std::set<std::string> units;
    for (auto [file, gun] : content.AssetsOf<GunData>())
        if (!gun->battleUnit.empty() && units.insert(gun->battleUnit).second) {
            // An empty battleUnit never gets here; it counts as a gun without a projectile. The
            // template and the pool are tested separately, so a unit can be reported for both.
            if (!content.FindTemplate(gun->battleUnit))
                report.Error(file->path, "battleUnit",
                             "no projectile template named \"" + gun->battleUnit + "\"");
            NeedPool(content, report, "BattleUnitPooler", gun->battleUnit,
                     "gun data " + file->name + " fires it");
        }
    // These names are written out here because no enum or data field in this check lists them. An
    // effect added to the game must be added to this list to have its pool checked; only the pool
    // is looked for, not a template.
    for (const char* effect : {"BigExplosion", "SmallExplosion", "RocketTrail"})
        NeedPool(content, report, "EffectPooler", effect, "conditions and rockets play it");
}

// Registration happens while static objects are initialised; the constant exists to make that
// call.
[[maybe_unused]] const bool kCheck = validate::RegisterCheck("weapons", &CheckWeapons);

} // namespace
} // namespace ih
