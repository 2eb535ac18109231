/*
 * Tests the path search and the cell lookup of the grid against slower, plainer methods: Dijkstra
 * over the same neighbour lists for the cost of a path, and a scan of all nodes for the cell at a
 * point. Grids come from makeGrid, or from a text drawing through draw, which also picks out start
 * and goal. Tests that go through several grids clear the scene after each one. Node pointers lead
 * into the grid they came from, so they are not used beyond that point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "platform/app/PlatformTypes.h"
#include "pathfinding/AStar.h"
#include "pathfinding/GridManager.h"
#include "platform/core/Engine.h"

namespace sc {
namespace {

// A grid drawn as text, one row a line: '#' blocked, 'S' start, 'G' goal.
struct Drawn {
    // Must be square: the number of rows sets the side, and draw reads that many characters from
    // each row.
    std::vector<std::string> rows;
    // When true, a diagonal step may pass between two blocked corners, as in the 2 by 2 cases of
    // the table.
    bool cutCorners = false;
};

class GridTest : public ::testing::Test {
protected:
    GridTest() : engine(log) {
        log.setEcho(false);
        installPlatform(engine);
        registerGameTypes(engine.types());
    }
    GridManager& makeGrid(int n, float w = 2, float h = 1, float match = 0.4f) {
        GameObject& o = engine.createObject("Grid");
        // Kept inactive while the fields are set, so the grid comes up with these sizes and not
        // its defaults. The nodes can be used as soon as makeGrid returns.
        o.setActive(false);
        GridManager& g = o.add<GridManager>();
        g.numOfRows = g.numOfColumns = n;
        g.gridCellWidth = w;
        g.gridCellHeight = h;
        // The distance within which a point counts as being at a node, not the size of a cell.
        g.gridCellSize = match;
        o.setActive(true);
        return g;
    }
    GridManager& draw(const Drawn& d, Node*& start, Node*& goal) {
        GridManager& g = makeGrid(static_cast<int>(d.rows.size()));
        g.cutCorners = d.cutCorners;
        for (int r = 0; r < g.numOfRows; ++r)
            for (int c = 0; c < g.numOfColumns; ++c) {
                const char ch = d.rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
                g.NodeAt(r, c)->isObstacle = ch == '#';
                // A drawing without S or G leaves the caller's pointer as it was, so callers pass
                // null and may fill in the node themselves.
                if (ch == 'S') start = g.NodeAt(r, c);
                if (ch == 'G') goal = g.NodeAt(r, c);
            }
        return g;
    }
    // Dijkstra over the same neighbours: the cost A* must match.
    static float dijkstra(GridManager& g, Node* start, Node* goal) {
        const int n = g.numOfRows * g.numOfColumns;
        // Indexed by the node's index, which must be unique and run from 0 to n - 1.
        std::vector<float> best(static_cast<size_t>(n), std::numeric_limits<float>::infinity());
        using Item = std::pair<float, Node*>;
        // A priority queue puts the largest item on top, so the comparison is turned round to
        // bring out the cheapest.
        auto later = [](const Item& a, const Item& b) { return a.first > b.first; };
        std::priority_queue<Item, std::vector<Item>, decltype(later)> open(later);
        best[static_cast<size_t>(start->index)] = 0;
        open.push({0.0f, start});
        std::vector<Node*> next;
        while (!open.empty()) {
            auto [cost, node] = open.top();
            open.pop();
            // A node is pushed again whenever a cheaper way to it turns up. The dearer entries
            // stay in the queue and are dropped here.
            if (cost > best[static_cast<size_t>(node->index)]) continue;
            // The first time the goal is taken out its cost is final, which holds as long as no
            // step costs less than zero.
            if (node == goal) return cost;
            next.clear();
            g.GetNeighbours(*node, next);
            for (Node* m : next) {
                const float c = cost + AStar::EstimateCost(*node, *m);
                if (c < best[static_cast<size_t>(m->index)]) {
                    best[static_cast<size_t>(m->index)] = c;
                    open.push({c, m});
                }
            }
        }
        // Infinity stands for no way at all; the random test checks for it with isinf.
        return std::numeric_limits<float>::infinity();
    }
    // Adds up the steps between neighbouring nodes, so an empty path and a path of one node both
    // cost 0.
    static float cost(const std::vector<Node*>& path) {
        float sum = 0;
        for (size_t i = 1; i < path.size(); ++i) sum += AStar::EstimateCost(*path[i - 1], *path[i]);
        return sum;
    }
    // Declared before the engine, which is built from it and must not outlive it.
    Log log;
    Engine engine;
};

TEST_F(GridTest, SearchCasesByTable) {
    struct Case {
        const char* what;
        Drawn grid;
        int expectedNodes; // 0: no path
    };
    // The expected count includes both ends. The blocked start goes from (0, 0) over (1, 1) to (2,
    // 2), which is 3 nodes.
    const Case cases[] = {
        {"start equals goal", {{"...", ".S.", "..."}}, 1},
        {"enclosed goal", {{"S....", ".###.", ".#G#.", ".###.", "....."}}, 0},
        {"blocked start may be left", {{"#..", "...", "..G"}}, 3},
        {"no squeeze between two blocked corners", {{"S#", "#G"}}, 0},
        {"the squeeze where corners may be cut", {{"S#", "#G", }, true}, 2},
        {"round a wall", {{"S.#..", "..#..", "..#.G", ".....", "....."}}, 0 /* checked below */},
    };
    for (const Case& c : cases) {
        Node *start = nullptr, *goal = nullptr;
        GridManager& g = draw(c.grid, start, goal);
        // This cell is drawn as '#', so draw found no S and left the start null.
        if (std::string(c.what) == "blocked start may be left") start = g.NodeAt(0, 0);
        // One cell holds one letter, so a goal on top of the start cannot be drawn.
        if (std::string(c.what) == "start equals goal") goal = start;
        ASSERT_TRUE(start && goal) << c.what;
        const auto path = AStar::FindPath(g, start, goal);
        if (std::string(c.what) == "round a wall") {
            ASSERT_FALSE(path.empty()) << c.what;
            // Compared by cost rather than by node count, so any of several equally short ways
            // round would do.
            EXPECT_NEAR(cost(path), dijkstra(g, start, goal), 1e-4f) << c.what;
            for (Node* n : path) EXPECT_FALSE(n->isObstacle) << c.what;
        } else {
            EXPECT_EQ(static_cast<int>(path.size()), c.expectedNodes) << c.what;
        }
        if (!path.empty()) {
            EXPECT_EQ(path.front(), start) << c.what;
            EXPECT_EQ(path.back(), goal) << c.what;
        }
        engine.clearScene();
    }
    EXPECT_TRUE(log.contains("Goal Not Found"));
}

TEST_F(GridTest, PathCostEqualsDijkstraOnRandomGrids) {
    // The seed is fixed, so the trial number in a failure leads to the same grid when this build
    // is run again.
    std::mt19937 rng(7);
    for (int trial = 0; trial < 300; ++trial) {
        // The remainder is 0 to 12, so the side runs from 4 to 16.
        const int n = 4 + static_cast<int>(rng() % 13);
        GridManager& g = makeGrid(n, 1.0f + static_cast<float>(rng() % 3), 1.0f + static_cast<float>(rng() % 2));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) g.NodeAt(r, c)->isObstacle = rng() % 4 == 0;
        // Even trials allow cut corners and odd ones do not, so both rules meet about 150 grids.
        g.cutCorners = trial % 2 == 0;
        Node* a = g.NodeAt(static_cast<int>(rng() % n), static_cast<int>(rng() % n));
        Node* b = g.NodeAt(static_cast<int>(rng() % n), static_cast<int>(rng() % n));
        // Freed after the random marking, so neither end is itself blocked. Both may be the same
        // node; the best cost is then 0 and the path must still not be empty.
        a->isObstacle = b->isObstacle = false;
        const auto path = AStar::FindPath(g, a, b);
        const float best = dijkstra(g, a, b);
        if (std::isinf(best)) {
            EXPECT_TRUE(path.empty()) << "trial " << trial;
        } else {
            ASSERT_FALSE(path.empty()) << "trial " << trial;
            // The two sums may add their floats in a different order, so the tolerance grows with
            // the cost: 0.001 up to a cost of 1, 0.05 at a cost of 50.
            EXPECT_NEAR(cost(path), best, 1e-3f * std::max(1.0f, best)) << "trial " << trial;
        }
        engine.clearScene();
    }
}

TEST_F(GridTest, SearchesInARowOnOneGridAreIndependentAndRepeatable) {
    Node *start = nullptr, *goal = nullptr;
    // The goal lies at the inner end of a winding lane that opens only at the bottom in column 2,
    // so the path has to double back on itself.
    GridManager& g = draw({{"S......", ".#####.", ".#...#.", ".#.#.#.", ".#.#G#.", ".#.###.", "......."}}, start, goal);
    const auto first = AStar::FindPath(g, start, goal);
    ASSERT_FALSE(first.empty());
    // From a node in the middle of the last path, back to the start, then the first query again:
    // stale parents from an earlier search used to make the path walk loop for ever.
    for (int i = 0; i < 50; ++i) {
        Node* middle = first[first.size() / 2];
        const auto back = AStar::FindPath(g, middle, start);
        ASSERT_FALSE(back.empty());
        EXPECT_EQ(back.front(), middle);
        EXPECT_EQ(back.back(), start);
        // Compares node by node and not just by cost, so ties must fall the same way in every
        // search.
        EXPECT_EQ(AStar::FindPath(g, start, goal), first) << "search " << i;
    }
}

TEST_F(GridTest, CellsAndLocationsFollowTheDiamondLayout) {
    GridManager& g = makeGrid(4, 2, 1, 0.4f);
    // Set after the nodes were built; the two position functions still take it into account.
    g.origin = Vec3(10, 20, 5);
    // Index 6 is row 1, column 2: corner origin + ((2-1)*2/2, (2+1)*1/2, 0), centre + (h/2, w/2).
    EXPECT_EQ(g.GetRow(6), 1);
    EXPECT_EQ(g.GetColumn(6), 2);
    const Vec3 corner = g.GetGridCellPosition(6);
    EXPECT_NEAR(corner.x, 11, 1e-5f);
    EXPECT_NEAR(corner.y, 21.5f, 1e-5f);
    const Vec3 centre = g.GetGridCellCenter(6);
    EXPECT_NEAR(centre.x, 11.5f, 1e-5f);
    EXPECT_NEAR(centre.y, 22.5f, 1e-5f);
    // A point far from every node is location (0, 0), as it always was.
    EXPECT_EQ(g.GetGridLocation(Vec3(1000, 1000, 0)), (std::pair<int, int>{0, 0}));
    // The pair (0, 0) could also be a real hit on the first cell. The empty optional tells a miss
    // apart from it.
    EXPECT_FALSE(g.FindGridLocation(Vec3(1000, 1000, 0)).has_value());
}

TEST_F(GridTest, NearbyLookupAgreesWithAFullScan) {
    std::mt19937 rng(3);
    // At 0.3 a point is near one node at most, while at 40 many nodes match and the rule for
    // choosing among them decides.
    for (float match : {0.3f, 1.0f, 2.5f, 40.0f}) {
        GridManager& g = makeGrid(9, 2, 1.5f, match);
        g.groundPlane = match > 2;
        // The plane was changed after makeGrid, so the nodes are laid out again before any lookup.
        g.ResetNodeGrid();
        std::uniform_real_distribution<float> u(-12, 20);
        for (int k = 0; k < 400; ++k) {
            // Points are drawn in the plane the nodes lie in, from a range that runs past the grid
            // so that misses occur too.
            const Vec3 p = g.groundPlane ? Vec3(u(rng), 0, u(rng)) : Vec3(u(rng), u(rng), 0);
            // The full scan: the last first index that matched wins, the first second index in it.
            std::pair<int, int> scan{0, 0};
            for (int i = 0; i < 9; ++i)
                for (int j = 0; j < 9; ++j)
                    if (glm::distance(g.nodes[size_t(i)][size_t(j)].position, p) < match) {
                        scan = {i, j};
                        // Leaves only the inner loop, so a later row can still replace the result.
                        // With matches at (2, 5), (2, 7) and (4, 1) the scan skips (2, 7) and ends
                        // at (4, 1).
                        break;
                    }
            EXPECT_EQ(g.GetGridLocation(p), scan) << "match " << match << " point " << p.x << "," << p.y << "," << p.z;
        }
        engine.clearScene();
    }
}

TEST_F(GridTest, ObstaclesMarkTheirCellAndOffGridOnesBlockNothing) {
    GridManager& g = makeGrid(3, 2, 2, 0.5f);
    GameObject& on = engine.createObject("Crate");
    on.tag = "Obstacle";
    on.setPosition(g.nodes[1][2].position);
    GameObject& off = engine.createObject("FarCrate");
    off.tag = "Obstacle";
    // Far from every node, so it matches no cell, yet it is still listed in obstacleArray.
    off.setPosition(Vec3(500, 500, 0));
    g.UpdateObstacles();
    EXPECT_EQ(g.obstacleArray.size(), 2u);
    int blocked = 0;
    for (auto& column : g.nodes)
        for (Node& n : column) blocked += n.isObstacle;
    EXPECT_EQ(blocked, 1);
    EXPECT_TRUE(g.nodes[1][2].isObstacle);
    // GetGridLocation would answer (0, 0) for the far crate, so this shows that a miss is not
    // taken for the first cell.
    EXPECT_FALSE(g.nodes[0][0].isObstacle);
}

TEST_F(GridTest, AGridWithoutRowsOrColumnsIsRefused) {
    for (int n : {0, -2}) {
        GridManager& g = makeGrid(n);
        EXPECT_FALSE(g.nodesReady);
        EXPECT_TRUE(g.nodes.empty());
        std::vector<Node*> none;
        // Even a default node must give an empty list when the grid has no nodes.
        g.GetNeighbours(Node{}, none);
        EXPECT_TRUE(none.empty());
        engine.clearScene();
    }
    EXPECT_TRUE(log.contains("GridManager needs a square grid"));
}

TEST_F(GridTest, NeighboursComeInTheirFixedOrder) {
    GridManager& g = makeGrid(3);
    std::vector<Node*> list;
    g.GetNeighbours(*g.NodeAt(1, 1), list);
    // With rows counted downwards: up, right, down, left, then the diagonals clockwise from the
    // upper left.
    const std::vector<Node*> expected = {g.NodeAt(0, 1), g.NodeAt(1, 2), g.NodeAt(2, 1), g.NodeAt(1, 0),
                                         g.NodeAt(0, 0), g.NodeAt(0, 2), g.NodeAt(2, 2), g.NodeAt(2, 0)};
    EXPECT_EQ(list, expected);
}

TEST_F(GridTest, TheSceneHasOneSharedGrid) {
    // Asked once before a grid exists and again afterwards, so the first miss must not be
    // remembered.
    EXPECT_EQ(GridManager::Instance(engine), nullptr);
    EXPECT_TRUE(log.contains("GridManager object not found."));
    GridManager& g = makeGrid(2);
    EXPECT_EQ(GridManager::Instance(engine), &g);
}

} // namespace
} // namespace sc
