/*
 * Rebuilds the road pooler's list of pools from tile templates. For each reference it resolves the
 * template, has RoadTileCatalogue merge the RoadTile fields along the chain of base templates,
 * reads the configuration from the result and picks the clone count by shape. A template that
 * cannot be used is reported in the error list and the loop goes on with the next one.
 */
#include "game/road/RoadPoolerAssigner.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "game/pools/ObjectPoolerBase.h"
#include "game/road/RoadTileCatalogue.h"

#include <algorithm>

namespace ih {

IH_REGISTER_ASSET(RoadPoolerAssigner);

void RoadPoolerAssigner::VisitFields(FieldVisitor& v) {
    v.Field("tilesToSetUP", tilesToSetUP);
    v.Field("roadPooler", roadPooler);
    v.Field("startTilesSize", startTilesSize);
    v.Field("endTilesSize", endTilesSize);
    v.Field("middleTilesSize", middleTilesSize);
}

void RoadPoolerAssigner::SetUpRoadPooler(std::vector<std::string>& errors) {
    if (!roadPooler) {
        errors.push_back("RoadPoolerAssigner " + name() + ": roadPooler names no pooler");
        return;
    }
    // Size below 1 would leave a tag whose cycling spawn has nothing to hand out.
    auto size = [](int authored) { return std::max(authored, 1); };
    // Cleared before any template is read, so a tile that fails below loses its former pool, and
    // an empty tilesToSetUP leaves the pooler with none.
    roadPooler->pools.clear();
    for (const TemplateRef& ref : tilesToSetUP) {
        const Template* t = ref.Get();
        if (!t) {
            errors.push_back("tilesToSetUP: no template named \"" + ref.name + "\"");
            continue;
        }
        std::string error;
        std::unique_ptr<nlohmann::json> fields = RoadTileCatalogue::RoadTileFields(t->root(), error);
        // Null with an empty error means the chain was readable but holds no RoadTile, hence the
        // two messages.
        if (!fields) {
            errors.push_back("tilesToSetUP: " + ref.name + ": " +
                             (error.empty() ? "not a road tile" : error));
            continue;
        }
        RoadTileConfiguration configuration;
        if (auto c = fields->find("roadTileConfiguration"); c != fields->end() && c->is_object()) {
            FieldVisitor reader(FieldVisitor::Mode::Read, &*c, nullptr, ref.name);
            configuration.VisitFields(reader);
            // Field errors are reported but do not skip the tile: its pool is still added, sized
            // by whatever shape the configuration then holds.
            for (const std::string& e : reader.errors())
                errors.push_back("tilesToSetUP: " + ref.name + ": RoadTile." + e);
        } else {
            errors.push_back("tilesToSetUP: " + ref.name + ": RoadTile has no roadTileConfiguration");
            continue;
        }
        ObjectPoolerBase::Pool pool;
        pool.tag = ref.name;
        pool.prefab = ref;
        switch (configuration.shapeType) {
        case GameEnums::RoadShapeType::Start:
            pool.size = size(startTilesSize);
            break;
        case GameEnums::RoadShapeType::Middle:
            pool.size = size(middleTilesSize);
            break;
        case GameEnums::RoadShapeType::End:
            pool.size = size(endTilesSize);
            break;
        }
        roadPooler->pools.push_back(std::move(pool));
    }
}

} // namespace ih
