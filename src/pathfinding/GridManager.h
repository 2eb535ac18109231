#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pathfinding/Node.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

// A diamond (isometric) grid of nodes laid over the scene, with the cells under objects tagged
// "Obstacle" blocked. Grids are square: the two index orders of the nodes agree only then.
class GridManager : public Behaviour {
public:
    int numOfRows = 0, numOfColumns = 0;
    float gridCellSize = 1;   // a point belongs to a node whose centre is closer than this
    float gridCellWidth = 1;  // diamond width (x)
    float gridCellHeight = 1; // diamond height (y, or z on the ground)
    bool showGrid = true, showNodes = true, showLabels = true, showObstacleBlocks = true;
    bool nodeLabelsReady = false;
    // One label per node is made only when a label template is given: a debugging aid.
    TemplateRef gridNoLabel;
    Ref<GameObject> GridLabels;
    Vec3 origin{0};
    // Lays the diamonds on the ground (x, z) instead of the upright (x, y) plane.
    bool groundPlane = false;
    // Lets a diagonal step squeeze between two blocked cells that touch at a corner.
    bool cutCorners = false;
    std::vector<Ref<GameObject>> obstacleArray;
    bool nodesReady = false;

    // nodes[first][second]: the first index runs over columns, the second over rows.
    std::vector<std::vector<Node>> nodes;

    // The scene's one grid, found on first use; logs and returns nullptr when there is none.
    static GridManager* Instance(Engine& engine);
    static inline Ref<GridManager> instance;

    Vec3 Origin() const { return origin; }
    void UpdateObstacles();
    void DetectObstacles();
    void ResetNodeGrid();
    Vec3 GetGridCellCenter(int index) const;
    Vec3 GetGridCellPosition(int index) const;
    int GetGridIndex(const Vec3& position) const;
    int GetRow(int index) const;
    int GetColumn(int index) const;
    // (first, second) array indexes of the node the position belongs to; (0, 0) when none.
    std::pair<int, int> GetGridLocation(const Vec3& position) const;
    // The same, but says when the position is on no node.
    std::optional<std::pair<int, int>> FindGridLocation(const Vec3& position) const;
    void GetNeighbours(const Node& node, std::vector<Node*>& list);
    void AssignNeighbour(int row, int column, std::vector<Node*>& list);
    Node* NodeAt(int row, int column);
    int CellCount() const { return nodesReady ? numOfRows * numOfColumns : 0; }

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    unsigned needs() const override { return 0; }

private:
    Vec3 planeOffset(float a, float b) const;
    void buildGrid();
    void makeLabels();
};

} // namespace sc
