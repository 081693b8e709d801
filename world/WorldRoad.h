#pragma once

#include "roadnet/graph/PrimaryRoadInterface.h"
#include "roadnet/graph/RoadGraph.h"
#include "roadnet/scene/WorldObject.h"
#include "world/PlotValues.h"
#include "world/RoadGenParams.h"
#include "world/SnapResult.h"

#include <OgreResource.h>
#include <OgreSimpleSpline.h>

#include <string>
#include <vector>

class ExportDoc;
class NodeInterface;
class WorldNode;

/// A primary road: one edge of the world's road graph between two junctions
/// and, plotted over the terrain, a chain of short segments in the plot graph
/// from its source junction through points of its own to its target
/// junction, drawn as one strip of triangles. Its cells are its dependants.
///
/// Ownership: the 3D view owns the road. The road owns its scene node, its
/// entity and mesh ("<name>Mesh" in the resource group "custom"), its debug
/// lines and the points it placed in the plot graph; not the junctions, not
/// the graphs. Geometry is in world coordinates (the scene node stays at the
/// origin).
class WorldRoad : public WorldObject, public PrimaryRoadInterface, public Ogre::ManualResourceLoader
{
public:
    /// Joins src and dst in roadGraph, takes a copy of the default record
    /// and plots the road at once; it stays invalid until its first build.
    /// The two junctions must differ and must not be joined yet.
    WorldRoad(WorldNode* src, WorldNode* dst, RoadGraph* plotGraph, RoadGraph* roadGraph,
              Ogre::SceneManager* sceneManager);
    /// The same with the record params instead of the default one (a road
    /// read from a document, plotted once with its own record).
    WorldRoad(WorldNode* src, WorldNode* dst, RoadGraph* plotGraph, RoadGraph* roadGraph,
              Ogre::SceneManager* sceneManager, const RoadGenParams& params);
    /// Takes its plot out of the plot graph and its edge out of the road
    /// graph (telling both junctions), then destroys its engine objects.
    ~WorldRoad() override;

    // Scene object.

    /// Clears the road's own valid flag only.
    void invalidate() override;
    /// Rebuilds the surface mesh from the current plot and junction corners.
    void build() override;
    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;

    // Road interface.

    NodeInterface* getSrcNode() const override;
    NodeInterface* getDstNode() const override;
    bool isCycleEdge() const override { return cycleEdge; }
    void setCycleEdge(bool isCycleEdge) override { cycleEdge = isCycleEdge; }
    /// The ground points of the current plot (never plots or builds).
    void appendGroundLine(std::vector<Ogre::Vector2>& line) const override;
    /// Squared ground distance between the junctions, whatever the path.
    Ogre::Real getLengthSquared() const override;
    /// genParams.roadWidth; a width that is not finite (a document can hold
    /// one) is drawn as the default width, the record keeping its value.
    Ogre::Real getWidth() const override;
    /// Changes the surface width from the next build; does not replot.
    void setWidth(const Ogre::Real& width) override { genParams.roadWidth = width; }
    /// Replots the road, invalidates its cells and marks the document
    /// modified (a preview road leaves the flag alone).
    void onMoveNode() override;

    // Primary road.

    /// Length estimate of the last plot: the advance steps times the sample
    /// size plus the gap the join closed; finite.
    Ogre::Real getPlottedLength() const override { return plottedLength; }
    /// The plot's spline at parameter 0.5.
    Ogre::Vector3 getMidPoint() const override;
    /// The current plotted segments, source junction first (never plots or
    /// builds).
    std::vector<RoadGraph::Edge>& getSegments() override { return segments; }

    // Parameters.

    RoadGenParams getGenParams() const { return genParams; }
    /// Stores params and replots, even when they are unchanged.
    void setGenParams(const RoadGenParams& params);
    /// The record every new road copies.
    static RoadGenParams getDefaultGenParams();
    static void setDefaultGenParams(const RoadGenParams& params);

    // Plotting over the terrain.

    /// Plots the road over the terrain between its junctions when it is not
    /// valid; a valid road is left as it is. Always ends, with a finite
    /// plotted length and at least the segment into the target junction.
    void plot();
    /// Where a road being drawn should end. distance: snap radius (not
    /// squared). pos is the point to use; node is written for SNAP_NODE,
    /// road (null when the segment met has no road) for SNAP_ROAD.
    SnapResult snap(Ogre::Real distance, Ogre::Vector2& pos, WorldNode*& node, WorldRoad*& road);
    /// Whether a plotted segment of the road crosses a plotted segment of
    /// another road (roads meeting at a shared junction do not cross).
    bool hasIntersection() const;

    /// Destroys the surface entity and its mesh, whichever of them exist.
    void destroyMesh();
    /// Hands the surface mesh to the exporter; nothing before the first build.
    void exportMesh(ExportDoc* doc);

    void loadResource(Ogre::Resource*) override {}

    const std::string& getName() const { return name; }

    /// A preview road is an editing tool's preview or trial of a road, kept
    /// out of the view's roads: it is no road of the network and never marks
    /// the document modified.
    bool isPreview() const { return preview; }
    void setPreview(bool isPreview) { preview = isPreview; }
    const std::vector<Ogre::Vector3>& getPlotPoints() const { return plotPoints; }
    /// The edge in the road graph.
    const RoadGraph::Edge& getEdge() const { return edge; }
    /// The vertex and index lists of the last surface built by createGeometry
    /// (emptied again by build).
    const std::vector<float>& getSurfaceVertices() const { return surfaceVertices; }
    const std::vector<Ogre::uint16>& getSurfaceIndices() const { return surfaceIndices; }
    /// Fills the surface lists from the current plot and junction corners.
    void createGeometry();

    /// The next road is named road0 again.
    static void resetNameCounter() { nameCounter = 0; }

private:
    using Selector = Ogre::Vector3 (WorldRoad::*)(const Ogre::Vector3&, const std::vector<Ogre::Vector3>&,
                                                   const Ogre::Vector3&) const;

    // Plotting.
    void getSamplePoints(const Ogre::Vector2& origin, const Ogre::Vector2& direction,
                         std::vector<Ogre::Vector3>& out) const;
    void getBridgePoints(const Ogre::Vector3& a, const Ogre::Vector3& b, std::vector<Ogre::Vector3>& out) const;
    Ogre::Vector3 evenElevationDiff(const Ogre::Vector3& front, const std::vector<Ogre::Vector3>& candidates,
                                    const Ogre::Vector3& otherFront) const;
    Ogre::Vector3 minimumElevationDiff(const Ogre::Vector3& front, const std::vector<Ogre::Vector3>& candidates,
                                       const Ogre::Vector3& otherFront) const;
    Ogre::Vector3 minimumElevation(const Ogre::Vector3& front, const std::vector<Ogre::Vector3>& candidates,
                                   const Ogre::Vector3& otherFront) const;
    Selector selector() const;
    /// Advances front towards other by one fan: false when the fan is empty.
    bool advance(Ogre::Vector3& front, const Ogre::Vector3& other, Ogre::Vector2 direction,
                 std::vector<Ogre::Vector3>& side);
    void joinFronts(std::vector<Ogre::Vector3>& bSide, Ogre::Real gap);
    void addDebugSamples(const Ogre::Vector3& front, const std::vector<Ogre::Vector3>& candidates);
    void beginDebug();
    void endDebug();
    void destroyDebug();
    void plotSpline();
    void clearPlot();

    // Surface.
    void createStrip(const std::vector<Ogre::Vector3>& points);
    void appendVertex(const Ogre::Vector3& a, const Ogre::Vector3& b, const Ogre::Vector3& normal, float u);
    void appendQuad();
    void addDebugOutline();

    WorldNode* getSrcWorldNode() const;
    WorldNode* getDstWorldNode() const;
    const std::string meshName() const { return name + "Mesh"; }
    const std::string entityName() const { return name + "Entity"; }

    RoadGraph::Edge edge;
    Ogre::Entity* entity;
    Ogre::ManualObject* debugObject;
    std::string name;
    bool selected;
    bool preview;
    Ogre::Real plottedLength;
    bool cycleEdge;
    RoadGraph* plotGraph;
    RoadGraph* roadGraph;
    RoadGenParams genParams;
    std::vector<RoadGraph::Edge> segments;
    Ogre::SimpleSpline spline;
    std::vector<Ogre::Vector3> plotPoints;
    std::vector<float> surfaceVertices;
    std::vector<Ogre::uint16> surfaceIndices;
    Ogre::SceneManager* sceneManager;
    /// The working values of the current plot.
    PlotValues plotValues;

    static unsigned nameCounter;
    static RoadGenParams defaultGenParams;
};
