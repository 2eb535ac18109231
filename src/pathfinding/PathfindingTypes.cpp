/*
 * Registers the grid and the walker with the type registry, binding string names to member
 * pointers. Settings, callable operations, the walker's routine and the shared grid reference each
 * go through their own kind of entry. The strings are independent of the C++ names, so renaming a
 * member does not change the name it is registered under.
 */
#include "pathfinding/PathfindingTypes.h"

#include "pathfinding/GridManager.h"
#include "pathfinding/GridWalker.h"
#include "platform/core/TypeRegistry.h"

namespace sc {

void registerPathfindingTypes(TypeRegistry& types) {
    using G = GridManager;
    // The nodes themselves are not registered. nodesReady and obstacleArray are, but buildGrid and
    // UpdateObstacles overwrite them.
    types.type<G>("GridManager")
        .field("numOfRows", &G::numOfRows)
        .field("numOfColumns", &G::numOfColumns)
        .field("gridCellSize", &G::gridCellSize)
        .field("gridCellWidth", &G::gridCellWidth)
        .field("gridCellHeight", &G::gridCellHeight)
        .field("showGrid", &G::showGrid)
        .field("showNodes", &G::showNodes)
        .field("showLabels", &G::showLabels)
        .field("showObstacleBlocks", &G::showObstacleBlocks)
        .field("nodeLabelsReady", &G::nodeLabelsReady)
        .field("gridNoLabel", &G::gridNoLabel)
        .field("GridLabels", &G::GridLabels)
        .field("origin", &G::origin)
        .field("groundPlane", &G::groundPlane)
        .field("cutCorners", &G::cutCorners)
        .field("obstacleArray", &G::obstacleArray)
        .field("nodesReady", &G::nodesReady)
        .op("UpdateObstacles", &G::UpdateObstacles)
        .op("DetectObstacles", &G::DetectObstacles)
        .op("ResetNodeGrid", &G::ResetNodeGrid)
        .shared("instance", &G::instance);
    using W = GridWalker;
    // Only the public state is listed; the path and the step within it stay private to the walker.
    types.type<W>("GridWalker")
        .field("target", &W::target)
        .field("waypoints", &W::waypoints)
        .field("speed", &W::speed)
        .field("repathInterval", &W::repathInterval)
        .field("reachDistance", &W::reachDistance)
        .field("currentWaypoint", &W::currentWaypoint)
        .field("hasPath", &W::hasPath)
        .routine("repath", &W::repath);
}

} // namespace sc
