/*
 * Builds a square diamond grid of nodes, marks the cells under obstacles and answers the questions
 * a search asks: which node a position belongs to and which free nodes surround a node. onCreate
 * lays out the nodes and onStart marks the obstacles, so a search is meaningful only after both.
 * Positions come from a node's index by a linear layout, and FindGridLocation inverts that layout.
 * Until nodesReady is set, lookups find nothing.
 */
#include "pathfinding/GridManager.h"

#include <algorithm>
#include <cmath>

#include "pathfinding/AStar.h"
#include "platform/core/Engine.h"
#include "props/Selector.h"
#include "platform/ui/UiText.h"

namespace sc {

GridManager* GridManager::Instance(Engine& engine) {
    // Each level group may carry its own grid; only the one in play counts.
    if (instance && instance->live()) return instance.get();
    // The result is kept in the shared reference, so the engine is searched again only when that
    // grid is unset or not live.
    instance.reset(engine.findComponent<GridManager>());
    if (!instance) engine.log().write("GridManager object not found. \nA single GridManager should be in the scene.");
    return instance.get();
}

void GridManager::onCreate() {
    if (!GridLabels) GridLabels.reset(engine().findAny("GridLabels"));
    buildGrid();
}

void GridManager::onStart() { UpdateObstacles(); }

void GridManager::onDestroy() {
    // Another grid may have become the shared one meanwhile, so the reference is dropped only when
    // it is this grid.
    if (instance.get() == this) instance.reset(nullptr);
    // The last search's queues point into this grid's nodes.
    AStar::openList.Clear();
    AStar::closedList.clear();
}

void GridManager::buildGrid() {
    nodes.clear();
    nodesReady = false;
    // Indexes are built with numOfRows but taken apart with numOfColumns, so the two must be
    // equal. In a 3 by 3 grid, i 1 and j 2 give index 5, which splits back into 1 and 2.
    if (numOfRows <= 0 || numOfColumns <= 0 || numOfRows != numOfColumns) {
        engine().log().error(object().path() + ": GridManager needs a square grid of at least one row and column, got " +
                             std::to_string(numOfRows) + " rows and " + std::to_string(numOfColumns) + " columns");
        return;
    }
    // Both levels get their full size up front, so nodes do not move while the grid is filled.
    // Searches and walkers keep raw pointers to them, which a rebuild invalidates.
    nodes.resize(static_cast<size_t>(numOfColumns));
    for (int i = 0; i < numOfColumns; ++i) {
        auto& column = nodes[static_cast<size_t>(i)];
        column.reserve(static_cast<size_t>(numOfRows));
        for (int j = 0; j < numOfRows; ++j) {
            const int index = i * numOfRows + j;
            column.emplace_back(GetGridCellCenter(index));
            column.back().index = index;
        }
    }
    nodesReady = true;
}

Vec3 GridManager::planeOffset(float a, float b) const { return groundPlane ? Vec3(a, 0, b) : Vec3(a, b, 0); }

// With 4 columns, width 2 and height 1, index 6 is row 1, column 2, and lies at offset (1, 1.5)
// from the origin.
Vec3 GridManager::GetGridCellPosition(int index) const {
    const int row = GetRow(index), column = GetColumn(index);
    return origin + planeOffset(static_cast<float>(column - row) * gridCellWidth / 2,
                                static_cast<float>(column + row) * gridCellHeight / 2);
}

Vec3 GridManager::GetGridCellCenter(int index) const {
    // The height's half goes to the first axis and the width's to the second, as the cells were
    // always laid out.
    return GetGridCellPosition(index) + planeOffset(gridCellHeight / 2, gridCellWidth / 2);
}

int GridManager::GetRow(int index) const { return numOfColumns > 0 ? index / numOfColumns : 0; }
int GridManager::GetColumn(int index) const { return numOfColumns > 0 ? index % numOfColumns : 0; }

int GridManager::GetGridIndex(const Vec3& position) const {
    const auto [i, j] = GetGridLocation(position);
    return i * numOfRows + j;
}

std::pair<int, int> GridManager::GetGridLocation(const Vec3& position) const {
    // A position on no node gives the same answer as the first cell; callers that must tell them
    // apart use FindGridLocation.
    return FindGridLocation(position).value_or(std::pair<int, int>{0, 0});
}

std::optional<std::pair<int, int>> GridManager::FindGridLocation(const Vec3& position) const {
    if (!nodesReady) return std::nullopt;
    // Only nodes near the point can match, so invert the diamond layout and look at a window
    // around it instead of at every node. Within the window the order is the full scan's: the
    // last first index with a match wins, and within it the first second index.
    int lo = 0, hi = numOfColumns - 1, loJ = 0, hiJ = numOfRows - 1;
    // A zero or negative cell size cannot be divided by, so the window then stays the whole grid.
    if (gridCellWidth > 0 && gridCellHeight > 0) {
        const Vec3 d = position - origin - planeOffset(gridCellHeight / 2, gridCellWidth / 2);
        const float a = d.x, b = groundPlane ? d.z : d.y;
        // With width 2 and height 1, the offset (1, 1.5) gives column 0.5 + 1.5 = 2 and row 1.5 -
        // 0.5 = 1.
        const float column = a / gridCellWidth + b / gridCellHeight; // (column - row) * w/2 = a ...
        const float row = b / gridCellHeight - a / gridCellWidth;     // ... (column + row) * h/2 = b
        // A shift shorter than gridCellSize changes either index by less than the first term; the
        // added 1 is slack for rounding. Size 1, width 2 and height 1 give 2.5.
        const float reach = gridCellSize * (1 / gridCellWidth + 1 / gridCellHeight) + 1;
        // Clamping comes before the cast because converting a float outside the int range is
        // undefined. The limits -1 and n leave the window empty for a far point: with 4 columns,
        // row 10 and reach 2.5 give lo 4 and hi 3.
        const auto clampTo = [](float v, int n) { return static_cast<int>(std::clamp(v, -1.0f, static_cast<float>(n))); };
        lo = std::max(0, clampTo(std::floor(row - reach), numOfColumns));
        hi = std::min(numOfColumns - 1, clampTo(std::ceil(row + reach), numOfColumns));
        loJ = std::max(0, clampTo(std::floor(column - reach), numOfRows));
        hiJ = std::min(numOfRows - 1, clampTo(std::ceil(column + reach), numOfRows));
    }
    std::optional<std::pair<int, int>> found;
    for (int i = hi; i >= lo && !found; --i)
        for (int j = loJ; j <= hiJ; ++j)
            if (glm::distance(nodes[static_cast<size_t>(i)][static_cast<size_t>(j)].position, position) < gridCellSize) {
                found = std::pair<int, int>{i, j};
                break;
            }
    return found;
}

Node* GridManager::NodeAt(int row, int column) {
    // Returning null outside the grid lets the neighbour code ask for cells past the edge without
    // checks of its own.
    if (!nodesReady || row < 0 || column < 0 || row >= numOfRows || column >= numOfColumns) return nullptr;
    return &nodes[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void GridManager::AssignNeighbour(int row, int column, std::vector<Node*>& list) {
    if (Node* n = NodeAt(row, column); n && !n->isObstacle) list.push_back(n);
}

void GridManager::GetNeighbours(const Node& node, std::vector<Node*>& list) {
    if (!nodesReady) return;
    // A node without an index is placed by its position instead.
    const int index = node.index >= 0 ? node.index : GetGridIndex(node.position);
    const int row = GetRow(index), column = GetColumn(index);
    AssignNeighbour(row - 1, column, list);
    AssignNeighbour(row, column + 1, list);
    AssignNeighbour(row + 1, column, list);
    AssignNeighbour(row, column - 1, list);
    const auto free = [&](int r, int c) {
        const Node* n = NodeAt(r, c);
        return n && !n->isObstacle;
    };
    const auto diagonal = [&](int dr, int dc) {
        // Without corner cutting a diagonal step needs both cells it passes between.
        if (cutCorners || (free(row + dr, column) && free(row, column + dc))) AssignNeighbour(row + dr, column + dc, list);
    };
    diagonal(-1, -1);
    diagonal(-1, 1);
    diagonal(1, 1);
    diagonal(1, -1);
}

// DetectObstacles only ever sets the flag, so without this pass a cell would stay blocked after
// its obstacle moved away.
void GridManager::ResetNodeGrid() {
    for (auto& column : nodes)
        for (Node& n : column) n.isObstacle = false;
}

void GridManager::UpdateObstacles() {
    // The tagged objects are gathered anew here. DetectObstacles alone reuses the list, so it
    // notices moved obstacles but not newly added ones.
    obstacleArray.clear();
    for (GameObject* o : engine().findAllWithTag("Obstacle")) obstacleArray.emplace_back(o);
    DetectObstacles();
}

void GridManager::DetectObstacles() {
    if (GridLabels) {
        if (showLabels) {
            GridLabels->setActive(true);
            makeLabels();
        } else if (nodeLabelsReady) {
            GridLabels->setActive(false);
        }
    }
    ResetNodeGrid();
    for (auto& o : obstacleArray) {
        if (!o) continue;
        // An obstacle off the grid blocks nothing (it used to block the corner cell).
        if (auto at = FindGridLocation(o->position())) {
            const int index = at->first * numOfRows + at->second;
            if (Node* n = NodeAt(GetRow(index), GetColumn(index))) n->isObstacle = true;
        }
    }
}

void GridManager::makeLabels() {
    // The ready flag makes this a one-time job; later calls to DetectObstacles only show the
    // existing labels again.
    if (nodeLabelsReady || !gridNoLabel || !GridLabels || !nodesReady) return;
    for (int i = 0; i < numOfColumns; ++i)
        for (int j = 0; j < numOfRows; ++j) {
            const Vec3 at = nodes[static_cast<size_t>(i)][static_cast<size_t>(j)].position + Vec3(0, 30, 0);
            GameObject& label = engine().instantiate(gridNoLabel, at, Quat(1, 0, 0, 0), GridLabels.get());
            label.tag = "GridLabel";
            if (auto* s = label.get<Selector>()) s->isSelected = false;
            if (auto* t = label.get<UiText>()) t->text = std::to_string(i) + "x" + std::to_string(j);
        }
    nodeLabelsReady = true;
}

} // namespace sc
