/*
 * Pins down which kinds of tile may follow a given tile, before any real tile is looked up. Three
 * rules each turn the current configuration into a list of allowed values, for scenery, asphalt
 * and shape, and PossibleRoadConfigsFor combines the lists into complete configurations. The
 * single rules are tested first, then their combination, their log lines and their answer to
 * values outside the enumerations. Lists are compared element by element, so order is part of what
 * is checked.
 */
#include "RoadTestSupport.h"

#include <tuple>

namespace ih {
namespace {

using namespace test;
using Data = RoadTileTransitionCapabilitiesData;
using RulesTest = RoadLogTest;

// The order matters: it is the order in which the rule returns the layouts, and the combined
// configurations follow it too.
const std::vector<Asphalt> kAllAsphalt = {Asphalt::SingleCenterRoad, Asphalt::SingleLeftRoad,
                                          Asphalt::SingleRightRoad, Asphalt::DoubleRoad, Asphalt::NoneRoad};

TEST_F(RulesTest, PropsAlternateTownTransitionDesertTransition) {
    struct Case {
        Props current;
        std::vector<Props> next;
    } cases[] = {
        {Props::Town, {Props::Town, Props::FromTownToDesert}},
        {Props::FromTownToDesert, {Props::Desert}},
        {Props::Desert, {Props::Desert, Props::FromDesertToTown}},
        {Props::FromDesertToTown, {Props::Town}},
    };
    // The shape makes no difference to the scenery rule, so each row must hold for all three
    // shapes. A transition lasts one tile, since neither transition lists itself as a follower.
    for (auto& c : cases)
        for (Shape s : {Shape::Start, Shape::Middle, Shape::End})
            EXPECT_EQ(Data::PossiblePropsType(Config(c.current, Asphalt::DoubleRoad, s)), c.next);
}

TEST_F(RulesTest, AsphaltStaysThroughAStretchAndIsFreeAfterItsEndOrATransition) {
    // The current layout is SingleRightRoad throughout, so a one-entry list means it was carried
    // over. A transition frees the layout whatever its shape, as the Start and Middle rows show.
    struct Case {
        Props props;
        Shape shape;
        std::vector<Asphalt> next;
    } cases[] = {
        {Props::Town, Shape::Start, {Asphalt::SingleRightRoad}},
        {Props::Desert, Shape::Middle, {Asphalt::SingleRightRoad}},
        {Props::Town, Shape::End, kAllAsphalt},
        {Props::FromTownToDesert, Shape::Start, kAllAsphalt},
        {Props::FromDesertToTown, Shape::Middle, kAllAsphalt},
    };
    for (auto& c : cases)
        EXPECT_EQ(Data::PossibleAsphaltTypes(Config(c.props, Asphalt::SingleRightRoad, c.shape)), c.next)
            << EnumToName(c.props) << " " << EnumToName(c.shape);
}

TEST_F(RulesTest, ShapesRunStartMiddleEndAndRestartAfterAnEndOrATransition) {
    struct Case {
        Props props;
        Shape shape;
        std::vector<Shape> next;
    } cases[] = {
        {Props::Town, Shape::Start, {Shape::Middle}},
        {Props::Desert, Shape::Middle, {Shape::Middle, Shape::End}},
        {Props::Town, Shape::End, {Shape::Start}},
        {Props::FromTownToDesert, Shape::Middle, {Shape::Start}},
        {Props::FromDesertToTown, Shape::Start, {Shape::Start}},
    };
    for (auto& c : cases)
        EXPECT_EQ(Data::PossibleShapeType(Config(c.props, Asphalt::NoneRoad, c.shape)), c.next);
}

using Triple = std::tuple<Asphalt, Props, Shape>;
// Strips configurations down to values that can be compared, and checks on the way that none has a
// tile name: the rules describe kinds of tile, not particular ones.
std::vector<Triple> Triples(const std::vector<RoadTileConfiguration>& configs) {
    std::vector<Triple> out;
    for (auto& c : configs) {
        EXPECT_TRUE(c.tileName.empty());
        out.emplace_back(c.asphaltType, c.propsType, c.shapeType);
    }
    return out;
}

TEST_F(RulesTest, AfterATownDoubleRoadMiddleTileComeFourConfigurationsAsphaltOutermost) {
    // One layout, two sceneries and two shapes give 1 * 2 * 2 = 4 entries, with the shape changing
    // fastest.
    EXPECT_EQ(Triples(Data::PossibleRoadConfigsFor(Config(Props::Town, Asphalt::DoubleRoad, Shape::Middle))),
              (std::vector<Triple>{{Asphalt::DoubleRoad, Props::Town, Shape::Middle},
                                   {Asphalt::DoubleRoad, Props::Town, Shape::End},
                                   {Asphalt::DoubleRoad, Props::FromTownToDesert, Shape::Middle},
                                   {Asphalt::DoubleRoad, Props::FromTownToDesert, Shape::End}}));
}

TEST_F(RulesTest, AfterAnyDesertToTownTileOnlyTownStartTilesOfEveryLayoutFollow) {
    std::vector<Triple> expected;
    for (Asphalt a : kAllAsphalt)
        expected.emplace_back(a, Props::Town, Shape::Start);
    // Fifteen starting tiles, five layouts in three shapes, must all give the same five followers:
    // the transition discards its own layout and shape.
    for (Asphalt a : kAllAsphalt)
        for (Shape s : {Shape::Start, Shape::Middle, Shape::End})
            EXPECT_EQ(Triples(Data::PossibleRoadConfigsFor(Config(Props::FromDesertToTown, a, s))), expected);
}

TEST_F(RulesTest, EachRuleLogsItsResultExceptTheAsphaltRuleOfATransition) {
    // The lines show the order in which the rules run: asphalt, scenery, shape.
    Data::PossibleRoadConfigsFor(Config(Props::Town, Asphalt::DoubleRoad, Shape::Middle));
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "<color=blue> [DoubleRoad] was returned with count 1 </color>",
                           "<color=blue> [Town, FromTownToDesert] was returned with count 2 </color>",
                           "<color=blue> [Middle, End] was returned with count 2 </color>",
                       }));
    Debug::ClearCapture();
    Data::PossibleRoadConfigsFor(Config(Props::FromTownToDesert, Asphalt::DoubleRoad, Shape::Middle));
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "<color=blue> [Desert] was returned with count 1 </color>",
                           "<color=blue> [Start] was returned with count 1 </color>",
                       }));
}

// A damaged tile file can carry a number that is no member; the rule fails loudly and offers
// nothing instead of inventing a follower.
TEST_F(RulesTest, ValuesOutsideTheEnumerationsOfferNothingAndSaySo) {
    // Each row spoils one value and keeps the other two valid, so the error can be tied to one
    // rule. The bad asphalt sits on a Town Start tile because that is where the layout is carried
    // over; after an End every layout is offered.
    struct Case {
        RoadTileConfiguration config;
        std::string error;
    } cases[] = {
        {Config(Props(9), Asphalt::DoubleRoad, Shape::Middle), "Cannot return PropsType"},
        {Config(Props::Town, Asphalt::DoubleRoad, Shape(7)), "Cannot return ShapeType"},
        {Config(Props::Town, Asphalt(12), Shape::Start), "Cannot return AsphaltType"},
    };
    for (auto& c : cases) {
        Debug::ClearCapture();
        // The other two rules still have followers to offer, but combining them with one empty
        // list leaves nothing.
        EXPECT_TRUE(Data::PossibleRoadConfigsFor(c.config).empty());
        bool found = false;
        // The whole capture is searched because the remaining rules may log lines of their own
        // around the error.
        for (auto& e : Debug::captured())
            found |= e.level == LogLevel::Error && e.text == c.error;
        EXPECT_TRUE(found) << c.error;
    }
}

} // namespace
} // namespace ih
