#pragma once
#include "engine/core/Asset.h"
#include "engine/core/Template.h"

#include <memory>
#include <string>
#include <vector>

namespace ih {

class ObjectPoolerBase;

/// Design time only: fills the road pooler with one pool per tile template, sized by the tile's
/// shape. A Middle tile may follow itself, so its clones must be more than the tiles the player
/// can see at once; a Start or End tile comes round at most every third tile.
class RoadPoolerAssigner final : public Asset {
    IH_ASSET(RoadPoolerAssigner)
public:
    /// Tile templates in pool order; when empty the tool takes every road tile template.
    std::vector<TemplateRef> tilesToSetUP;
    /// The pooler that is rewritten.
    std::shared_ptr<ObjectPoolerBase> roadPooler;
    /// Clones per tile of shape Start, End and Middle (>= 1).
    int startTilesSize = 2;
    int endTilesSize = 2;
    int middleTilesSize = 6;

    void VisitFields(FieldVisitor& v) override;

    /// Replaces the pooler's pools with one per tile in `tilesToSetUP`, tagged by the tile name;
    /// weights keep the pool default (the road never draws by weight). A template without a readable RoadTile
    /// is skipped and named in `errors`.
    void SetUpRoadPooler(std::vector<std::string>& errors);
};

} // namespace ih
