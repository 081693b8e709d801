#pragma once

#include "roadnet/graph/PrimaryNodeInterface.h"
#include "roadnet/graph/RoadGraph.h"
#include "roadnet/scene/WorldObject.h"
#include "world/SnapResult.h"

#include <OgreResource.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

class ExportDoc;
class JunctionCorners;
class WorldRoad;

namespace Ogre
{
class MovableText;
}

/// A junction of the primary road network: a vertex of the world's road
/// graph and of its plot graph (NodeInterface::vertex is the plot graph's),
/// shown as a marker with a text label, with a junction surface filling the
/// space where its roads meet. Positions are world positions, junctions
/// stand 12.0 above the terrain.
///
/// Ownership: the 3D view owns the junction and deletes it once its roads
/// are gone. The junction owns its scene node, marker entity, label, and
/// junction surface entity and mesh ("<name>Mesh" in the resource group
/// "custom"); not the graphs, not the roads.
class WorldNode : public WorldObject, public PrimaryNodeInterface, public Ogre::ManualResourceLoader
{
public:
    /// The corner pairs of the roads at the junction, by the road's segment
    /// edge at the junction.
    typedef std::map<RoadGraph::Edge, std::pair<Ogre::Vector3, Ogre::Vector3>> CornerMap;

    /// Creates the scene node (at the origin), the marker and the label, then
    /// adds a vertex to roadGraph and one to plotGraph. A missing mesh or
    /// font raises the engine's exception and leaves no vertex and no engine
    /// object behind (the name counter has still moved on).
    WorldNode(RoadGraph* plotGraph, RoadGraph* roadGraph, Ogre::SceneManager* sceneManager);
    /// Takes the vertices out of both graphs and destroys the engine objects.
    /// The junction must have no roads left.
    ~WorldNode() override;

    // Scene object.

    /// Clears the valid flag, invalidates the dependants, then clears the
    /// own flag of every primary road at the junction (without replotting).
    void invalidate() override;
    /// Junction corners and junction surface (WorldNodeCorners.cpp): drops
    /// the old surface, hides the label, shows the marker exactly when the
    /// junction has two roads or more and is selected; then, unless the
    /// junction has no roads (it keeps its old corners), replaces the corner
    /// map with JunctionCorners for the cached degree and, where the corners
    /// come from the walk round the junction, builds the fan as the mesh
    /// "<name>Mesh" with the material "tz/RoadJunction".
    void build() override;
    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;

    // Node interface.

    Ogre::Vector3 getPosition3D() const override;
    /// Places the junction 12.0 above the terrain at (x, z), replotting its
    /// roads; false, with nothing changed, off the terrain or for a
    /// non-finite point.
    bool setPosition2D(Ogre::Real x, Ogre::Real z) override;
    bool setPosition2D(const Ogre::Vector2& pos) override;
    /// Moves the junction without telling its roads, and invalidates it.
    /// Throws Ogre::InvalidParametersException, with nothing changed, for a
    /// non-finite point.
    void setPosition3D(Ogre::Real x, Ogre::Real y, Ogre::Real z) override;
    Ogre::Vector2 getPosition2D() const override;
    /// The stored pair for the road of the edge; the junction's position
    /// twice when it has none.
    std::pair<Ogre::Vector3, Ogre::Vector3> getJunctionCorners(RoadGraph::Edge road) override;
    void onAddRoad() override;
    void onRemoveRoad() override;

    void setPosition3D(const Ogre::Vector3& position);
    /// Moves the junction and replots every road at it, in out-edge order.
    /// Throws as setPosition3D for a non-finite point.
    void setPosition(Ogre::Real x, Ogre::Real y, Ogre::Real z);
    void setPosition(const Ogre::Vector3& position);
    /// Moves the junction on the ground unless one of its roads would then
    /// cross another road: false, with the junction and its roads back where
    /// they were, in that case.
    bool moveTo(const Ogre::Vector2& p);
    /// Whether a primary road at the junction crosses another plotted road.
    bool hasIntersectingRoad() const;

    RoadGraph::Vertex getRoadGraphVertex() const override { return roadVertex; }
    const std::string& getLabel() const;
    void setLabel(const std::string& caption);
    const std::string& getName() const { return name; }

    /// A preview junction stands in for where the user of an editing tool
    /// aims: it is no junction of the network, so picking, snapping and
    /// selection pass it over and it never marks the document modified.
    bool isPreview() const { return preview; }
    void setPreview(bool isPreview) { preview = isPreview; }

    /// Where a junction being placed should go: the nearest other junction
    /// strictly within distance (SNAP_NODE, node and pos written; the first
    /// in graph order of equally near ones), else the nearest plotted road
    /// within distance (SNAP_ROAD, pos and road written), else SNAP_FREE with
    /// nothing written. distance is a radius, not squared.
    SnapResult snap(Ogre::Real distance, Ogre::Vector2& pos, WorldNode*& node, WorldRoad*& road);
    /// Hands the junction surface, placed by the scene node, to the exporter;
    /// nothing when there is none.
    void exportMesh(ExportDoc* doc);

    void loadResource(Ogre::Resource*) override {}

    const CornerMap& getCorners() const { return corners; }
    /// Roads at the junction: its degree in the plot graph, as of the last
    /// road notice.
    unsigned getCachedDegree() const { return degree; }
    Ogre::Entity* getMarker() const { return marker; }
    Ogre::MovableText* getLabelObject() const { return label; }
    Ogre::Entity* getJunctionEntity() const { return junctionEntity; }

    /// The next junction is named node0 again.
    static void resetNameCounter() { nameCounter = 0; }

private:
    void createEngineObjects();
    void destroyEngineObjects();
    void destroyJunctionMesh();
    /// The marker's material and visibility for a highlight or selection.
    void showMarker(bool lit, const char* litMaterial);
    void showMarkerIfBranching(bool shown);
    /// The primary roads at the junction, in out-edge order of its plot vertex.
    std::vector<WorldRoad*> getWorldRoads() const;

    /// The mesh of the fan of a junction whose corners come from the walk
    /// round it (WorldNodeCorners.cpp).
    void buildJunctionSurface(const JunctionCorners& junction);

    const std::string meshName() const { return name + "Mesh"; }
    const std::string entityName() const { return name + "Entity"; }

    std::vector<float> junctionVertices;
    std::vector<Ogre::uint16> junctionIndices;
    unsigned degree;
    RoadGraph* roadGraph;
    Ogre::Entity* junctionEntity;
    Ogre::Entity* marker;
    Ogre::MovableText* label;
    Ogre::SceneManager* sceneManager;
    std::string name;
    bool selected;
    bool preview;
    CornerMap corners;
    RoadGraph::Vertex roadVertex;

    static int nameCounter;
};
