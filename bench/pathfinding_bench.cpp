// A* over the enemies' path grid against Boost Graph's astar_search on the same grid, same moves,
// same step costs and the same heuristic: one search from the back row to the front row.
#include "bench/Ratios.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/pathfinding/PathHandler.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace ih {
namespace {

// The chase grid: 10 columns of 2 m over 20 m of road, 200 rows (400 m) along it.
constexpr int kColumns = 10;
constexpr int kRows = 200;
constexpr float kRoadWidth = 20.f;

// Obstacles: a barrier every 12 rows leaving a 3-cell gap that wanders across the road, and
// scattered single blocks (about 1 in 8) in between; the back and front rows stay clear.
std::vector<char> MakeObstacles() {
    // One flat array, column by column: cell (x, y) is at x * kRows + y, so (3, 10) is at 3 * 200
    // + 10 = 610. The obstacle query and the Boost vertices use the same formula and must change
    // with it.
    std::vector<char> blocked(size_t(kColumns * kRows), 0);
    // The fixed seed makes every call return the same map. Both benchmarks call this function for
    // themselves and rely on getting equal grids.
    uint32_t seed = 2024;
    // Unsigned arithmetic wraps at 2^32, which is the generator's modulus. The low bits of such a
    // generator repeat after short periods, so the draw below shifts them out first.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int y = 2; y < kRows - 2; ++y)
        for (int x = 0; x < kColumns; ++x) {
            bool barrier = y % 12 == 6;
            // The gap starts at column 0 in row 6, 3 in row 18, 6 in row 30 and 9 % 8 = 1 in row
            // 42. The modulus keeps the start at 7 or less, so all three open cells stay on the
            // road.
            int gap = (y / 12 * 3) % (kColumns - 2);
            if (barrier)
                blocked[size_t(x * kRows + y)] = x < gap || x > gap + 2;
            else
                blocked[size_t(x * kRows + y)] = (next() >> 16) % 8 == 0;
        }
    return blocked;
}

struct Pair {
    int sx, sy, ex, ey;
};
std::vector<Pair> Pairs() {
    std::vector<Pair> out;
    // Starts are in the last row and goals in row 0. For i = 12 the route runs from column 2 to
    // column 37 % 10 = 7.
    for (int i = 0; i < 16; ++i)
        out.push_back({i % kColumns, kRows - 1, (i * 3 + 1) % kColumns, 0});
    return out;
}

class GridScene {
public:
    PathHandler* grid = nullptr;
    // The obstacle query reads this array through the captured this, so a GridScene must stay
    // where it was built for as long as its grid is in use.
    std::vector<char> blocked = MakeObstacles();

    GridScene() {
        SceneManager::CreateEmptyScene("bench");
        grid = GameObject::Create("PathHandler")->AddComponent<PathHandler>();
        grid->pathGridWidth = kColumns;
        grid->pathGridHeight = kRows;
        grid->roadWidth = kRoadWidth;
        grid->nodeRadius = 0.5f;
        float c = kRoadWidth / kColumns;
        // Node (x, y) of a grid at the origin sits at (-c (x + 0.5), 0, -c (y + 0.5)).
        grid->SetObstacleQuery([this, c](const Vec3& p, float, uint32_t) {
            // Inverts the node position: with c = 2, node (3, 10) is at x = -7, z = -21, and 7 / 2
            // - 0.5 = 3, 21 / 2 - 0.5 = 10. Rounding to nearest absorbs float error; positions off
            // the grid count as free.
            int x = int(std::lround(-p.x / c - 0.5f)), y = int(std::lround(-p.z / c - 0.5f));
            return x >= 0 && x < kColumns && y >= 0 && y < kRows && blocked[size_t(x * kRows + y)];
        });
        grid->CreateGrid(Vec3(0));
    }
    ~GridScene() { EngineLoop::Shutdown(); }
    Vec3 At(int x, int y) { return grid->node(x, y)->worldPosition; }
};

void BM_PathHandlerFindPath(benchmark::State& state) {
    GridScene scene;
    // World positions are looked up before the clock starts, so the loop times FindPath and little
    // else.
    std::vector<std::pair<Vec3, Vec3>> queries;
    for (auto& p : Pairs())
        queries.push_back({scene.At(p.sx, p.sy), scene.At(p.ex, p.ey)});
    size_t i = 0, found = 0;
    // A clock of our own runs beside the library's, because the ratio needs seconds per search as
    // a plain number.
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto& q = queries[i++ % queries.size()];
        std::vector<Node*>* path = scene.grid->FindPath(q.first, q.second);
        found += path != nullptr;
        benchmark::DoNotOptimize(path);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // A search that gives up early would look fast, so a single null path turns the result into an
    // error.
    if (found != size_t(state.iterations())) state.SkipWithError("a search found no path");
    bench::RecordOurs("astar", seconds / double(state.iterations()));
}
BENCHMARK(BM_PathHandlerFindPath)->Unit(benchmark::kMicrosecond);

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, int>>;
using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

// Cost of the cheapest route on an empty grid: diagonals for the shorter side, straight steps for
// the rest. For dx = 3, dy = 10 that is 14 * 3 + 10 * 7 = 112. It uses the same 10 and 14 as the
// edges, so it never overestimates and A* stays optimal.
int GridDistance(int ax, int ay, int bx, int by) {
    int dx = std::abs(ax - bx), dy = std::abs(ay - by);
    int lo = std::min(dx, dy), hi = std::max(dx, dy);
    return 14 * lo + 10 * (hi - lo);
}

struct Heuristic : boost::astar_heuristic<Graph, int> {
    int gx = 0, gy = 0;
    // Undoes the vertex numbering: vertex 610 is column 610 / 200 = 3, row 610 % 200 = 10. The
    // goal must be set in gx and gy before the search.
    int operator()(Vertex v) const { return GridDistance(int(v) / kRows, int(v) % kRows, gx, gy); }
};
struct FoundGoal {};
// astar_search has no early exit of its own and would go on through everything reachable, so the
// visitor throws to stop it. A vertex is examined when it leaves the queue, and with this
// heuristic its distance is final by then.
struct GoalVisitor : boost::default_astar_visitor {
    Vertex goal;
    void examine_vertex(Vertex v, const Graph&) const {
        if (v == goal) throw FoundGoal{};
    }
};

void BM_BoostAstarSearch(benchmark::State& state) {
    std::vector<char> blocked = MakeObstacles();
    // Blocked cells keep their vertex but get no edges, so the numbering needs no remapping.
    Graph g(size_t(kColumns * kRows));
    // The same eight moves in the same order, into walkable cells only.
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y) {
            if (blocked[size_t(x * kRows + y)]) continue;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    int nx = x + dx, ny = y + dy;
                    if ((dx == 0 && dy == 0) || nx < 0 || nx >= kColumns || ny < 0 || ny >= kRows ||
                        blocked[size_t(nx * kRows + ny)])
                        continue;
                    // Edges are directed and each cell adds its own outgoing ones; the way back is
                    // added when the loop reaches the neighbour. A diagonal step does not look at
                    // the two cells it passes between.
                    boost::add_edge(Vertex(x * kRows + y), Vertex(nx * kRows + ny), dx && dy ? 14 : 10, g);
                }
        }
    size_t n = boost::num_vertices(g);
    // These buffers are shared by all searches. astar_search resets them for every vertex at its
    // start, so nothing carries over, and that reset is part of the measured time.
    std::vector<Vertex> predecessor(n);
    std::vector<int> distance(n), cost(n);
    std::vector<boost::default_color_type> color(n);
    std::vector<Vertex> path;
    path.reserve(n);
    auto index = boost::get(boost::vertex_index, g);
    std::vector<Pair> pairs = Pairs();

    // Both sides must agree on every route's cost before their times mean anything.
    auto search = [&](const Pair& p) {
        Vertex start = Vertex(p.sx * kRows + p.sy), goal = Vertex(p.ex * kRows + p.ey);
        Heuristic h;
        h.gx = p.ex;
        h.gy = p.ey;
        GoalVisitor vis;
        vis.goal = goal;
        try {
            // The three arrays are passed as predecessors, then estimated totals (cost), then
            // distances from the start. closed_plus keeps the maximum int as infinity instead of
            // letting a sum overflow.
            boost::astar_search(g, start, h, vis, predecessor.data(), cost.data(), distance.data(),
                                boost::get(boost::edge_weight, g), index, color.data(), std::less<int>(),
                                boost::closed_plus<int>(), std::numeric_limits<int>::max(), 0);
        } catch (const FoundGoal&) {
            return true;
        }
        return false;
    };
    {
        // The block ends the scene, and with it the engine's state, before the timed loop begins.
        GridScene scene;
        for (const Pair& p : pairs) {
            std::vector<Node*>* ours = scene.grid->FindPath(scene.At(p.sx, p.sy), scene.At(p.ex, p.ey));
            int ourCost = 0;
            // Summing begins at the start node, so the step from it to the first node of the path
            // is counted.
            const Node* previous = scene.grid->node(p.sx, p.sy);
            for (const Node* node : ours ? *ours : std::vector<Node*>{}) {
                ourCost += PathHandler::GetDistance(*previous, *node);
                previous = node;
            }
            // The order of the tests matters: search(p) fills distance, which is read only after
            // it has succeeded.
            if (!ours || !search(p) || distance[size_t(p.ex * kRows + p.ey)] != ourCost) {
                state.SkipWithError("the two searches disagree on a route's cost");
                return;
            }
        }
    }

    size_t i = 0, found = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const Pair& p = pairs[i++ % pairs.size()];
        Vertex start = Vertex(p.sx * kRows + p.sy), goal = Vertex(p.ex * kRows + p.ey);
        Heuristic h;
        h.gx = p.ex;
        h.gy = p.ey;
        GoalVisitor vis;
        vis.goal = goal;
        try {
            boost::astar_search(g, start, h, vis, predecessor.data(), cost.data(), distance.data(),
                                boost::get(boost::edge_weight, g), index, color.data(), std::less<int>(),
                                boost::closed_plus<int>(), std::numeric_limits<int>::max(), 0);
        } catch (const FoundGoal&) {
            path.clear();
            // Walks from the goal back to the start, which is itself left out, then reverses.
            // FindPath hands back a list of nodes, so building one belongs in the time here too.
            for (Vertex v = goal; v != start; v = predecessor[v])
                path.push_back(v);
            std::reverse(path.begin(), path.end());
            found++;
        }
        benchmark::DoNotOptimize(path.data());
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (found != size_t(state.iterations())) state.SkipWithError("a search found no path");
    bench::RecordPeer("astar", seconds / double(state.iterations()));
}
BENCHMARK(BM_BoostAstarSearch)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace ih
