/*
 * Gives road tests a short way to build tile configurations and a fixture that keeps one test's
 * log and registered configurations out of the next. Its static helpers turn the log and a
 * transition list into plain vectors that a test can compare whole.
 */
#pragma once
#include "engine/core/Debug.h"
#include "game/road/RoadTileConfiguration.h"
#include "game/road/RoadTileTransitionCapabilitiesData.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ih::test {

using Props = GameEnums::RoadPropsType;
using Asphalt = GameEnums::RoadAsphaltType;
using Shape = GameEnums::RoadShapeType;

// Fields that are not passed keep their defaults, and the name is empty unless given.
inline RoadTileConfiguration Config(Props p, Asphalt a, Shape s, std::string name = {}) {
    RoadTileConfiguration c;
    c.propsType = p;
    c.asphaltType = a;
    c.shapeType = s;
    c.tileName = std::move(name);
    return c;
}

/// Captures the log and forgets registered configurations around each test.
class RoadLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Debug::ClearCapture();
        RoadTileTransitionCapabilitiesData::ClearRegisteredConfigurations();
    }
    // Clears the static registry again and restores the echo, so that later tests without this
    // fixture are not affected.
    void TearDown() override {
        RoadTileTransitionCapabilitiesData::ClearRegisteredConfigurations();
        Debug::SetEchoToStderr(true);
    }
    // Keeps the text only; a test that cares about the level must read the captured entries
    // itself.
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (auto& e : Debug::captured())
            out.push_back(e.text);
        return out;
    }
    static std::vector<std::string> Names(const RoadTileTransitionCapabilitiesData& d) {
        std::vector<std::string> out;
        for (auto& t : d.PossibleTilesForThis)
            out.push_back(t.TileName);
        return out;
    }
    // Same order as Names, so index i in both results is the same entry.
    static std::vector<int> Weights(const RoadTileTransitionCapabilitiesData& d) {
        std::vector<int> out;
        for (auto& t : d.PossibleTilesForThis)
            out.push_back(t.TileWeight);
        return out;
    }
};

} // namespace ih::test
