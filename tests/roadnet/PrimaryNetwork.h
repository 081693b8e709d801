#pragma once

// A primary road network without the 3D view: junctions and plotted roads
// that implement the interfaces a city cell reads, over a test terrain, and
// the scene and materials a cell builds its meshes with. Shared by the cell
// tests and the cell benchmark; needs no test framework.

#include "roadnet/geometry/Geometry.h"
#include "roadnet/graph/PrimaryNodeInterface.h"
#include "roadnet/graph/PrimaryRoadInterface.h"
#include "roadnet/graph/RoadGraph.h"
#include "roadnet/graph/SimpleNode.h"
#include "roadnet/graph/TerrainQuery.h"
#include "roadnet/scene/MaterialSet.h"
#include "roadnet/scene/SceneHost.h"
#include "roadnet/scene/WorldObject.h"

#include "support/HeadlessEngine.h"

#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cellnet
{
using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

/// A terrain whose height at (x, z) is height(x, z) over the square
/// [0, extent] x [0, extent] (no terrain elsewhere), installed while it lives.
class HeightTerrain : public TerrainQuery
{
public:
    explicit HeightTerrain(std::function<Real(Real, Real)> height, Real extent = 20000.0f)
        : height(std::move(height)), extent(extent)
    {
        TerrainQuery::install(this);
    }
    ~HeightTerrain() override { TerrainQuery::install(nullptr); }

    bool getTerrainHeight(Real x, Real& y, Real z) override
    {
        if (!(x >= 0 && x <= extent && z >= 0 && z <= extent))
            return false;
        y = height(x, z);
        return true;
    }

private:
    std::function<Real(Real, Real)> height;
    Real extent;
};

/// Height of a terrain at a ground point, or 0 without terrain below.
inline Real terrainHeight(Real x, Real z)
{
    Real y = 0;
    if (TerrainQuery* terrain = TerrainQuery::get())
        terrain->getTerrainHeight(x, y, z);
    return y;
}

/// A primary junction: a node of the plot graph with a vertex of its own in
/// the road graph, standing 12.0 above the terrain.
class StubJunction : public PrimaryNodeInterface
{
public:
    StubJunction(RoadGraph* plotGraph, RoadGraph* roadGraph, Real x, Real z)
        : PrimaryNodeInterface(plotGraph)
        , position(x, terrainHeight(x, z) + SimpleNode::heightAboveTerrain, z)
    {
        vertex = boost::add_vertex(this, *plotGraph);
        roadVertex = boost::add_vertex(this, *roadGraph);
    }

    RoadGraph::Vertex getRoadGraphVertex() const override { return roadVertex; }
    Vector2 getPosition2D() const override { return Vector2(position.x, position.z); }
    Vector3 getPosition3D() const override { return position; }
    bool setPosition2D(Real x, Real z) override
    {
        position = Vector3(x, terrainHeight(x, z) + SimpleNode::heightAboveTerrain, z);
        return true;
    }
    bool setPosition2D(const Vector2& p) override { return setPosition2D(p.x, p.y); }
    void setPosition3D(Real x, Real y, Real z) override { position = Vector3(x, y, z); }
    std::pair<Vector3, Vector3> getJunctionCorners(RoadGraph::Edge) override { return {position, position}; }

private:
    Vector3 position;
    RoadGraph::Vertex roadVertex;
};

/// A plotted primary road: one edge of the road graph, and in the plot graph
/// a chain of segments through points of its own (SimpleNodes 12.0 above the
/// terrain). Records what its cells ask of it as a scene object.
class StubRoad : public WorldObject, public PrimaryRoadInterface
{
public:
    StubRoad(StubJunction& src, StubJunction& dst, RoadGraph* plotGraph, RoadGraph* roadGraph,
             const std::vector<Vector2>& inner)
        : src(&src), dst(&dst)
    {
        RoadGraph::Edge edge;
        RoadGraph::addRoad(*roadGraph, src.getRoadGraphVertex(), dst.getRoadGraphVertex(), this, edge);
        NodeInterface* from = &src;
        for (const Vector2& p : inner)
        {
            points.push_back(std::make_unique<SimpleNode>(plotGraph, p));
            SimpleNode& point = *points.back();
            groundPoints.push_back(point.getPosition2D());
            point.vertex = boost::add_vertex(&point, *plotGraph);
            addSegment(*plotGraph, from, &point);
            from = &point;
        }
        addSegment(*plotGraph, from, &dst);
    }

    void build() override {}
    void setHighlighted(bool value) override { highlighted = value; }
    void setSelected(bool value) override { selected = value; }

    NodeInterface* getSrcNode() const override { return src; }
    NodeInterface* getDstNode() const override { return dst; }
    bool isCycleEdge() const override { return cycleEdge; }
    void setCycleEdge(bool value) override { cycleEdge = value; }
    /// The ends and the points as plotted, as the world's roads keep them.
    void appendGroundLine(std::vector<Vector2>& line) const override
    {
        line.push_back(src->getPosition2D());
        line.insert(line.end(), groundPoints.begin(), groundPoints.end());
        line.push_back(dst->getPosition2D());
    }
    Real getLengthSquared() const override { return src->getPosition2D().squaredDistance(dst->getPosition2D()); }
    Real getWidth() const override { return width; }
    void setWidth(const Real& value) override { width = value; }

    /// The ground length of the plot, unless a test set another.
    Real getPlottedLength() const override
    {
        return lengthOverride ? *lengthOverride : lineLength(polyline());
    }
    /// The point halfway along the plot's ground length.
    Vector3 getMidPoint() const override
    {
        const std::vector<Vector3> line = polyline();
        Real left = lineLength(line) / 2;
        for (size_t i = 0; i + 1 < line.size(); ++i)
        {
            const Real step = toGround(line[i]).distance(toGround(line[i + 1]));
            if (left <= step && step > 0)
                return line[i] + (line[i + 1] - line[i]) * (left / step);
            left -= step;
        }
        return line.back();
    }
    std::vector<RoadGraph::Edge>& getSegments() override { return segments; }

    void setPlottedLength(Real length) { lengthOverride = std::make_unique<Real>(length); }

    bool highlighted = false;
    bool selected = false;

private:
    void addSegment(RoadGraph& plotGraph, NodeInterface* a, NodeInterface* b)
    {
        RoadGraph::Edge edge;
        RoadGraph::addEdge(plotGraph, a->vertex, b->vertex, edge);
        plotGraph[edge] = this;
        segments.push_back(edge);
    }

    std::vector<Vector3> polyline() const
    {
        std::vector<Vector3> line{src->getPosition3D()};
        for (const auto& point : points)
            line.push_back(point->getPosition3D());
        line.push_back(dst->getPosition3D());
        return line;
    }

    static Real lineLength(const std::vector<Vector3>& line)
    {
        Real length = 0;
        for (size_t i = 0; i + 1 < line.size(); ++i)
            length += toGround(line[i]).distance(toGround(line[i + 1]));
        return length;
    }

    StubJunction* src;
    StubJunction* dst;
    std::vector<std::unique_ptr<SimpleNode>> points;
    /// The ground positions of points, which stay where they were plotted.
    std::vector<Vector2> groundPoints;
    std::vector<RoadGraph::Edge> segments;
    bool cycleEdge = false;
    Real width = 6.0f;
    std::unique_ptr<Real> lengthOverride;
};

/// The world's two graphs with the junctions and roads in them. Cells made
/// over it must be deleted before it.
class PrimaryNetwork
{
public:
    StubJunction& junction(Real x, Real z)
    {
        junctions.push_back(std::make_unique<StubJunction>(&plotGraph, &roadGraph, x, z));
        return *junctions.back();
    }

    /// A road from a to b plotted through the ground points inner.
    StubRoad& road(StubJunction& a, StubJunction& b, const std::vector<Vector2>& inner = {})
    {
        roads.push_back(std::make_unique<StubRoad>(a, b, &plotGraph, &roadGraph, inner));
        return *roads.back();
    }

    /// Junctions at the corners, in order, joined in a ring by straight roads;
    /// the cycle of their nodes.
    std::vector<NodeInterface*> ring(const std::vector<Vector2>& corners)
    {
        std::vector<StubJunction*> made;
        for (const Vector2& corner : corners)
            made.push_back(&junction(corner.x, corner.y));
        for (size_t i = 0; i < made.size(); ++i)
            road(*made[i], *made[(i + 1) % made.size()]);
        return std::vector<NodeInterface*>(made.begin(), made.end());
    }

    /// The square of the given side with its lower left corner at origin,
    /// counter-clockwise (x right, z up).
    std::vector<NodeInterface*> square(Real side, const Vector2& origin = Vector2(100, 100))
    {
        return ring({origin, origin + Vector2(side, 0), origin + Vector2(side, side), origin + Vector2(0, side)});
    }

    RoadGraph plotGraph;
    RoadGraph roadGraph;
    std::vector<std::unique_ptr<StubJunction>> junctions;
    std::vector<std::unique_ptr<StubRoad>> roads;
};

/// What a cell needs to build meshes headless: the engine, a scene installed
/// in SceneHost and a material set over materials of the media's names,
/// while it lives.
class CellScene
{
public:
    CellScene()
    {
        Ogre::Root& root = HeadlessEngine::instance().root();
        scene = root.createSceneManager();
        SceneHost::install(scene);
        // The 3D view makes the group of the generated meshes.
        Ogre::ResourceGroupManager& resources = Ogre::ResourceGroupManager::getSingleton();
        if (!resources.resourceGroupExists("custom"))
            resources.createResourceGroup("custom");
        Ogre::MaterialManager& manager = Ogre::MaterialManager::getSingleton();
        for (const char* name : {"tz/Road", "tz/RoadJunction", "tz/Paving", "tz/Building1WRelief",
                                 "tz/Building2WRelief", "tz/Building3WRelief", "tz/Building4WRelief",
                                 "tz/Building5WNormalMap", "tz/Default", "tz/default", "tz/Hilite/Rainbow0",
                                 "tz/Hilite/Rainbow1", "tz/Hilite/Rainbow2", "tz/Hilite/Rainbow3",
                                 "tz/Hilite/Rainbow4", "tz/Hilite/Rainbow5"})
            if (!manager.getByName(name, group))
            {
                manager.create(name, group);
                created.push_back(name);
            }
        if (!MaterialSet::getSingletonPtr())
            materials = std::make_unique<MaterialSet>();
    }

    ~CellScene()
    {
        materials.reset();
        for (const std::string& name : created)
            Ogre::MaterialManager::getSingleton().remove(name, group);
        SceneHost::install(nullptr);
        HeadlessEngine::instance().root().destroySceneManager(scene);
    }

    CellScene(const CellScene&) = delete;
    CellScene& operator=(const CellScene&) = delete;

    Ogre::SceneManager* scene;

private:
    const std::string group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    std::vector<std::string> created;
    std::unique_ptr<MaterialSet> materials;
};
} // namespace cellnet
