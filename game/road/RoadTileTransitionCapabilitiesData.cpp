/*
 * Works out which road tiles may follow a given tile, weights them, and draws one of them at
 * random. The design-time path starts in SetUpCapabilities: the rule functions turn a
 * configuration into the allowed follower configurations, these are matched by type against the
 * class-wide registered list, and SetUpWeights then sets the weights. Play uses only the stored
 * list, through GetNextRandomWeightedRoadTileName. Since matching sees just what is registered at
 * that moment, the candidate tiles have to be registered and named before the set-up runs.
 */
#include "game/road/RoadTileTransitionCapabilitiesData.h"

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <climits>
#include <fmt/format.h>

namespace ih {

IH_REGISTER_ASSET(RoadTileTransitionCapabilitiesData);

using Props = GameEnums::RoadPropsType;
using Asphalt = GameEnums::RoadAsphaltType;
using Shape = GameEnums::RoadShapeType;

namespace {

// Function-local, so the list exists from its first use whatever the order of static
// initialisation. It holds plain pointers and owns nothing.
std::vector<const RoadTileConfiguration*>& Registered() {
    static std::vector<const RoadTileConfiguration*> configs;
    return configs;
}

// A list as the rule logs show it: "[Town, FromTownToDesert]".
template <class E> std::string ListText(const std::vector<E>& values) {
    std::string text = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) text += ", ";
        std::string_view name = EnumToName(values[i]);
        // A value without an enumerator name is printed as its number, so a bad value still shows
        // in the log.
        text += name.empty() ? std::to_string(int(values[i])) : std::string(name);
    }
    return text + "]";
}

// Common last step of the rule functions. An empty result is logged as an error but still
// returned, so callers have to cope with an empty list.
template <class E> std::vector<E> Returned(std::vector<E> values, const char* failure) {
    if (values.empty()) {
        Debug::LogError(failure);
        return values;
    }
    Debug::Log(fmt::format("<color=blue> {0} was returned with count {1} </color>", ListText(values),
                           values.size()));
    return values;
}

template <class E> std::vector<E> AllMembers() {
    const auto& members = EnumMembers<E>();
    std::vector<E> out;
    for (const auto& m : members)
        out.push_back(m.value);
    return out;
}

// These two props types override the shape in the asphalt and shape rules below.
bool IsTransition(Props p) {
    return p == Props::FromTownToDesert || p == Props::FromDesertToTown;
}

} // namespace

void RoadTileTransitionCapabilitiesData::VisitFields(FieldVisitor& v) {
    v.Field("PossibleTilesForThis", PossibleTilesForThis);
    // Only reading replaces the stored list behind the names; SetUpCapabilities keeps both lists
    // in step itself.
    if (v.reading()) RebuildNames();
}

// Starts from empty, so a second read does not pile up names. A name repeated in the stored list
// is taken once here, while PossibleTilesForThis keeps its repeats.
void RoadTileTransitionCapabilitiesData::RebuildNames() {
    currentAvailablePossibleTileNames.clear();
    for (const PossibleTile& t : PossibleTilesForThis)
        if (std::find(currentAvailablePossibleTileNames.begin(), currentAvailablePossibleTileNames.end(),
                      t.TileName) == currentAvailablePossibleTileNames.end())
            currentAvailablePossibleTileNames.push_back(t.TileName);
}

// ---- rules ----

std::vector<Props> RoadTileTransitionCapabilitiesData::PossiblePropsType(const RoadTileConfiguration& c) {
    // Scenery runs in a ring: Town, FromTownToDesert, Desert, FromDesertToTown, Town. Town and
    // Desert may also repeat, a transition may not. A value outside the four cases leaves the list
    // empty and is logged.
    std::vector<Props> out;
    switch (c.propsType) {
    case Props::Town:
        out = {Props::Town, Props::FromTownToDesert};
        break;
    case Props::FromTownToDesert:
        out = {Props::Desert};
        break;
    case Props::Desert:
        out = {Props::Desert, Props::FromDesertToTown};
        break;
    case Props::FromDesertToTown:
        out = {Props::Town};
        break;
    }
    return Returned(std::move(out), "Cannot return PropsType");
}

std::vector<Asphalt>
RoadTileTransitionCapabilitiesData::PossibleAsphaltTypes(const RoadTileConfiguration& c) {
    // A props transition starts a new stretch of road with any layout, unlogged.
    if (IsTransition(c.propsType)) return AllMembers<Asphalt>();
    // Start and Middle tiles hold the road to their own layout, and only End frees it. An
    // undefined asphalt value on a Start or Middle tile gives an empty list.
    std::vector<Asphalt> out;
    if ((c.shapeType == Shape::Start || c.shapeType == Shape::Middle) && EnumIsDefined(c.asphaltType))
        out = {c.asphaltType};
    else if (c.shapeType == Shape::End)
        out = AllMembers<Asphalt>();
    return Returned(std::move(out), "Cannot return AsphaltType");
}

std::vector<Shape> RoadTileTransitionCapabilitiesData::PossibleShapeType(const RoadTileConfiguration& c) {
    // The transition test comes first, so a transition tile of Middle shape is followed by Start,
    // not by Middle or End. This fits PossibleAsphaltTypes, which lets the layout change at the
    // same place.
    std::vector<Shape> out;
    if (IsTransition(c.propsType) || c.shapeType == Shape::End)
        out = {Shape::Start};
    else if (c.shapeType == Shape::Middle)
        out = {Shape::Middle, Shape::End};
    else if (c.shapeType == Shape::Start)
        out = {Shape::Middle};
    return Returned(std::move(out), "Cannot return ShapeType");
}

std::vector<RoadTileConfiguration>
RoadTileTransitionCapabilitiesData::PossibleRoadConfigsFor(const RoadTileConfiguration& c) {
    // Any one empty list makes the whole product empty, and the tile then gains no followers.
    std::vector<Asphalt> asphalts = PossibleAsphaltTypes(c);
    std::vector<Props> props = PossiblePropsType(c);
    std::vector<Shape> shapes = PossibleShapeType(c);
    std::vector<RoadTileConfiguration> out;
    // For a Town, SingleCenterRoad, Middle tile this is 1 * 2 * 2 = 4: Town Middle, Town End,
    // FromTownToDesert Middle and FromTownToDesert End.
    out.reserve(asphalts.size() * props.size() * shapes.size());
    for (Asphalt a : asphalts)
        for (Props p : props)
            for (Shape s : shapes) {
                RoadTileConfiguration next;
                next.asphaltType = a;
                next.propsType = p;
                next.shapeType = s;
                out.push_back(next);
            }
    return out;
}

// ---- design time ----

const std::vector<const RoadTileConfiguration*>&
RoadTileTransitionCapabilitiesData::allInGameAvailableRoadConfigs() {
    return Registered();
}

void RoadTileTransitionCapabilitiesData::RegisterConfiguration(const RoadTileConfiguration& configuration) {
    auto& configs = Registered();
    // Compared by address, so two tiles with equal types are both registered and can both become
    // followers.
    if (std::find(configs.begin(), configs.end(), &configuration) == configs.end())
        configs.push_back(&configuration);
}

void RoadTileTransitionCapabilitiesData::ClearRegisteredConfigurations() {
    Registered().clear();
}

void RoadTileTransitionCapabilitiesData::SetUpCapabilities(const RoadTileConfiguration& configuration) {
    Debug::Log("<color=green> Started seting up possibilities </color>");
    // The tile registers itself before the matching, since it may be its own follower: a Town
    // Middle tile allows Town Middle.
    RegisterConfiguration(configuration);
    std::vector<RoadTileConfiguration> allowed = PossibleRoadConfigsFor(configuration);
    auto& names = currentAvailablePossibleTileNames;
    // Followers are added in registration order. The list is only added to here, so entries from
    // an earlier run stay even when the rules no longer allow them.
    for (const RoadTileConfiguration* registered : Registered()) {
        // A configuration nobody named belongs to no pool tag, so it cannot be laid.
        if (registered->tileName.empty()) continue;
        for (const RoadTileConfiguration& p : allowed) {
            if (!registered->SameTypesAs(p)) continue;
            if (std::find(names.begin(), names.end(), registered->tileName) != names.end()) continue;
            Debug::Log("Here was added a new possible tile with name " + registered->tileName);
            names.push_back(registered->tileName);
            // The 0 is a placeholder that SetUpWeights replaces below.
            PossibleTilesForThis.push_back({registered->tileName, 0});
        }
    }
    // Every weight is set afresh here, including any that was edited by hand before this run.
    SetUpWeights();
    Debug::Log("<color=red> Stopped seting up possibilities </color>");
}

void RoadTileTransitionCapabilitiesData::SetUpWeights() {
    // Each entry takes one share: End tiles 20, transition tiles ("From") 10, and the plain tiles
    // split what is left. A transition tile of End shape ("FromTownToDesert_DoubleRoad_End") is a
    // transition tile: it takes 10 and is counted once, so that the plain Middle follower of a
    // Middle tile keeps its share rather than being starved to 0 by one name holding both words.
    int64_t reserved = 0; // A
    int64_t special = 0;  // k
    // With one End, one From and two plain tiles, 30 is reserved and each plain tile gets (100 -
    // 30) / 2 = 35. With three plain tiles it is 70 / 3 = 23, the remainder being dropped. If no
    // plain tile exists, the division is skipped.
    const int64_t n = int64_t(PossibleTilesForThis.size());
    for (PossibleTile& t : PossibleTilesForThis) {
        int32_t share = ShareOf(t.TileName);
        if (share == 0) continue;
        t.TileWeight = share;
        reserved += share;
        special++;
    }
    // Over 100 reserved leaves nothing to share; the plain tiles then keep the lowest weight of the
    // authored range (1), never 0 or a negative weight that would corrupt the draw, and the
    // designer is told.
    int64_t plain = n - special > 0 ? (100 - reserved) / (n - special) : 0;
    // Set only when a plain tile is really affected. Five End tiles reserve 100, so one plain tile
    // computes 0, is raised to 1 and triggers the warning.
    bool starved = false;
    for (PossibleTile& t : PossibleTilesForThis) {
        if (ShareOf(t.TileName) != 0) continue;
        starved |= plain < 1;
        t.TileWeight = int32_t(std::clamp<int64_t>(plain, kMinWeight, kMaxWeight));
    }
    if (starved)
        Debug::LogWarning("RoadTileTransitionCapabilitiesData '" + name() +
                          "': no weight is left for the tiles named neither End nor From; they get 1, set "
                          "their weights (1 to 100) by hand");
}

int32_t RoadTileTransitionCapabilitiesData::ShareOf(std::string_view tileName) {
    // The search is case-sensitive and matches anywhere in the name. "From" has to be tested
    // before "End" for names holding both.
    if (tileName.find("From") != std::string_view::npos) return kFromWeight;
    if (tileName.find("End") != std::string_view::npos) return kEndWeight;
    return 0;
}

// As the registered list is shared, the next set-up of any asset sees only its own configuration
// until the other tiles are registered again.
void RoadTileTransitionCapabilitiesData::ClearAllData() {
    PossibleTilesForThis.clear();
    currentAvailablePossibleTileNames.clear();
    ClearRegisteredConfigurations();
}

// ---- play ----

int64_t RoadTileTransitionCapabilitiesData::totalWeight() const {
    // Summed in 64 bits so that large weights cannot overflow. Negative weights are raised to 0
    // exactly as in TileForDraw; if the two differed, a draw could run past the end of the list.
    int64_t sum = 0;
    for (const PossibleTile& t : PossibleTilesForThis)
        sum += std::max<int32_t>(t.TileWeight, 0);
    return sum;
}

const std::string* RoadTileTransitionCapabilitiesData::TileForDraw(int64_t a) const {
    // With weights 20, 10 and 70, draws 0 to 20 pick the first entry, 21 to 30 the second and 31
    // to 100 the third. Draw 0 takes the first entry whatever its weight.
    for (const PossibleTile& t : PossibleTilesForThis) {
        int64_t w = std::max<int32_t>(t.TileWeight, 0);
        if (w >= a) return &t.TileName;
        a -= w;
    }
    // Reached when the list is empty or the draw exceeds the sum of the weights.
    return nullptr;
}

const std::string* RoadTileTransitionCapabilitiesData::GetNextRandomWeightedRoadTileName() const {
    // Capped one below INT_MAX so that the + 1 in the next line cannot overflow; that + 1 lets the
    // sum itself be drawn.
    int64_t sum = std::min<int64_t>(totalWeight(), INT_MAX - 1);
    const std::string* name = TileForDraw(Random::Range(0, int(sum) + 1));
    if (!name) Debug::LogWarning("<color=red> Weigted Random was return null </color>");
    return name;
}

} // namespace ih
