/*
 * Collects the road tiles from the template assets and runs the design steps over their transition
 * data. RoadTileFields merges a tile's fields from its chain of base templates, and Load turns
 * them into entries that pair a configuration with a data asset. The batch methods then walk these
 * entries, filter them by name and return the data assets they worked on, each listed once.
 * Entries may share a data asset, so work done for one tile can change the list of another.
 */
#include "game/road/RoadTileCatalogue.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldVisitor.h"

#include <algorithm>

namespace ih {

namespace {

constexpr int kMaxTemplateDepth = 16;
constexpr const char* kTileComponent = "RoadTile";

// Looks at the node's own component list alone and returns the first RoadTile in it, or null. The
// result points into the node's JSON, so the node must outlive it.
const nlohmann::json* OwnTileComponent(const nlohmann::json& node) {
    auto it = node.find("components");
    if (it == node.end() || !it->is_array()) return nullptr;
    for (const auto& c : *it)
        if (c.is_object() && c.contains("type") && c["type"] == kTileComponent) return &c;
    return nullptr;
}

// Later keys win; the nested configuration merges key by key, as an instance's override would.
void Overlay(nlohmann::json& into, const nlohmann::json& from) {
    for (auto it = from.begin(); it != from.end(); ++it) {
        // A base configuration {a: 1, b: 2} overlaid with {b: 3} becomes {a: 1, b: 3}. Any other
        // key, or a configuration that is not an object on both sides, is replaced whole.
        if (it.key() == "roadTileConfiguration" && it->is_object() && into.contains(it.key()) &&
            into[it.key()].is_object())
            into[it.key()].update(*it);
        else
            into[it.key()] = *it;
    }
}

// An empty selection means every tile.
bool Selected(const std::vector<std::string>& only, const std::string& name) {
    return only.empty() || std::find(only.begin(), only.end(), name) != only.end();
}

void AddOnce(std::vector<std::shared_ptr<RoadTileTransitionCapabilitiesData>>& out,
             const std::shared_ptr<RoadTileTransitionCapabilitiesData>& a) {
    if (a && std::find(out.begin(), out.end(), a) == out.end()) out.push_back(a);
}

} // namespace

// Null has two meanings, told apart by the error text: set when the chain is broken, left
// untouched when no template in it has a RoadTile. Callers must therefore pass in an empty string.
std::unique_ptr<nlohmann::json> RoadTileCatalogue::RoadTileFields(const nlohmann::json& root,
                                                                  std::string& error) {
    // Walk down the chain of instanced templates, then merge from the deepest base upwards.
    std::vector<const nlohmann::json*> chain;
    const nlohmann::json* node = &root;
    for (int depth = 0; node; ++depth) {
        // The root counts as depth 0, so 17 nodes pass and an eighteenth is rejected. Without the
        // limit a template that instances itself would keep this walk going forever.
        if (depth > kMaxTemplateDepth) {
            error = "templates instance each other in a loop";
            return nullptr;
        }
        chain.push_back(node);
        auto base = node->find("template");
        if (base == node->end()) break;
        if (!base->is_string()) {
            error = "\"template\" is not a template name";
            return nullptr;
        }
        const Template* t = AssetDatabase::FindTemplate(base->get<std::string>());
        if (!t) {
            error = "instances the missing template " + base->dump();
            return nullptr;
        }
        node = &t->root();
    }
    std::unique_ptr<nlohmann::json> merged;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const nlohmann::json* c = OwnTileComponent(**it);
        if (!c) continue;
        // Created at the first RoadTile found, so that it stays null when no node of the chain has
        // one.
        if (!merged) merged = std::make_unique<nlohmann::json>(nlohmann::json::object());
        Overlay(*merged, *c);
    }
    return merged;
}

// Leaves out templates that are unreadable, have a broken chain or hold no RoadTile. A tile with a
// bad configuration or data asset is reported but kept; if its capabilities stay null, the batch
// methods pass over it.
std::deque<RoadTileEntry> RoadTileCatalogue::Load(std::vector<std::string>& errors) {
    std::deque<RoadTileEntry> tiles;
    for (const auto& [name, path] : AssetDatabase::Index("templates")) {
        const Template* t = AssetDatabase::FindTemplate(name);
        if (!t) {
            errors.push_back(path + ": unreadable template");
            continue;
        }
        std::string error;
        std::unique_ptr<nlohmann::json> fields = RoadTileFields(t->root(), error);
        if (!error.empty()) {
            errors.push_back(path + ": " + error);
            continue;
        }
        if (!fields) continue; // not a road tile

        RoadTileEntry entry;
        entry.templateName = name;
        if (auto c = fields->find("roadTileConfiguration"); c != fields->end()) {
            FieldVisitor v(FieldVisitor::Mode::Read, &*c, nullptr, path);
            if (c->is_object())
                entry.configuration.VisitFields(v);
            else
                v.Error("roadTileConfiguration", "expected an object");
            for (auto& e : v.errors())
                errors.push_back(path + ": RoadTile." + e);
        } else {
            errors.push_back(path + ": RoadTile has no roadTileConfiguration");
        }
        auto holder = fields->find("NextRoadTileCapabilitiesHolder");
        if (holder == fields->end() || !holder->is_string()) {
            errors.push_back(path + ": RoadTile names no NextRoadTileCapabilitiesHolder data asset");
        } else {
            entry.capabilities =
                AssetDatabase::Load<RoadTileTransitionCapabilitiesData>(holder->get<std::string>());
            if (!entry.capabilities)
                errors.push_back(
                    path +
                    ": RoadTile.NextRoadTileCapabilitiesHolder: no RoadTileTransitionCapabilitiesData " +
                    holder->dump());
        }
        tiles.push_back(std::move(entry));
    }
    return tiles;
}

std::vector<std::shared_ptr<RoadTileTransitionCapabilitiesData>>
RoadTileCatalogue::SetUpCapabilities(std::deque<RoadTileEntry>& tiles, const std::vector<std::string>& only) {
    // Every tile is known before any list is built, so one run gives every list in full.
    for (RoadTileEntry& tile : tiles) {
        // The template name replaces any name read from the data, and must be in place before the
        // configuration is registered.
        tile.configuration.tileName = tile.templateName;
        RoadTileTransitionCapabilitiesData::RegisterConfiguration(tile.configuration);
    }
    std::vector<std::shared_ptr<RoadTileTransitionCapabilitiesData>> changed;
    for (RoadTileEntry& tile : tiles) {
        // The selection limits which lists are built, not what was registered above, so a single
        // chosen tile still has all loaded tiles registered beside it.
        if (!tile.capabilities || !Selected(only, tile.templateName)) continue;
        tile.capabilities->SetUpCapabilities(tile.configuration);
        AddOnce(changed, tile.capabilities);
    }
    return changed;
}

std::vector<std::shared_ptr<RoadTileTransitionCapabilitiesData>>
RoadTileCatalogue::SetUpWeights(std::deque<RoadTileEntry>& tiles, const std::vector<std::string>& only) {
    std::vector<std::shared_ptr<RoadTileTransitionCapabilitiesData>> changed;
    for (RoadTileEntry& tile : tiles) {
        if (!tile.capabilities || !Selected(only, tile.templateName)) continue;
        // The weights call takes no tile, so it runs once per data asset: if the first and third
        // entries share one, it runs at the first and is skipped at the third. The test has to
        // precede AddOnce, which puts the asset into the list searched here.
        bool first = std::find(changed.begin(), changed.end(), tile.capabilities) == changed.end();
        if (first) tile.capabilities->SetUpWeights();
        AddOnce(changed, tile.capabilities);
    }
    return changed;
}

std::vector<std::shared_ptr<RoadTileTransitionCapabilitiesData>>
RoadTileCatalogue::ClearAllData(std::deque<RoadTileEntry>& tiles, const std::vector<std::string>& only) {
    std::vector<std::shared_ptr<RoadTileTransitionCapabilitiesData>> changed;
    for (RoadTileEntry& tile : tiles) {
        if (!tile.capabilities || !Selected(only, tile.templateName)) continue;
        // A shared asset is cleared as soon as one selected tile refers to it, which also empties
        // it for tiles outside the selection.
        tile.capabilities->ClearAllData();
        AddOnce(changed, tile.capabilities);
    }
    return changed;
}

} // namespace ih
