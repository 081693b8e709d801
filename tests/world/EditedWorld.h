#pragma once

// A world edited through NetworkEditor without the 3D view: its graphs,
// junctions, roads and cells, owned and deleted as the view does, and a host
// that records what the editor tells it. Shared by the editing tests and the
// cell benchmark.

#include "tests/world/WorldTestScene.h"

#include "roadnet/cell/WorldCell.h"
#include "roadnet/scene/MaterialSet.h"
#include "roadnet/scene/SceneHost.h"
#include "roadnet/scene/SpareMeshBuffers.h"
#include "world/EditingHost.h"
#include "world/NetworkEditor.h"

#include <memory>

namespace worldtest
{
/// The junctions, roads and cells of a world edited through its editor, on
/// a terrain installed while it lives and a scene of its own or a given one
/// (installed in SceneHost for the cells), with the material categories of
/// the media. New roads are plotted straight ahead (one sample per fan)
/// unless a test sets other default parameters.
class EditedWorld : public EditingHost
{
public:
    explicit EditedWorld(TerrainQuery& terrain, Ogre::SceneManager* scene = nullptr)
        : ownScene(scene == nullptr),
          scene(scene ? scene : HeadlessEngine::instance().root().createSceneManager()),
          defaultRoadParams(WorldRoad::getDefaultGenParams()),
          defaultCellParams(WorldCell::getDefaultGenParams())
    {
        TerrainQuery::install(&terrain);
        SceneHost::install(this->scene);
        Ogre::ResourceGroupManager& resources = Ogre::ResourceGroupManager::getSingleton();
        if (!resources.resourceGroupExists("custom"))
            resources.createResourceGroup("custom");
        if (!MaterialSet::getSingletonPtr())
            materials = std::make_unique<MaterialSet>();
        RoadGenParams straight;
        straight.numOfSamples = 1;
        WorldRoad::setDefaultGenParams(straight);
        resetNameCounters();
    }

    ~EditedWorld()
    {
        // Cells first, as they leave their roads; then roads, as they leave
        // their junctions.
        for (WorldCell* cell : cells)
            delete cell;
        for (WorldRoad* road : roads)
            delete road;
        for (WorldNode* node : nodes)
            delete node;
        resetNameCounters();
        WorldRoad::setDefaultGenParams(defaultRoadParams);
        WorldCell::setDefaultGenParams(defaultCellParams);
        materials.reset();
        SceneHost::install(nullptr);
        TerrainQuery::install(nullptr);
        if (ownScene)
            HeadlessEngine::instance().root().destroySceneManager(scene);
    }

    EditedWorld(const EditedWorld&) = delete;
    EditedWorld& operator=(const EditedWorld&) = delete;

    /// A junction made by the editor and placed on the terrain at (x, z);
    /// fails the test off the terrain.
    WorldNode* node(Ogre::Real x, Ogre::Real z)
    {
        WorldNode* made = editor.createNode();
        if (!made->setPosition2D(x, z))
            ADD_FAILURE() << "no terrain under (" << x << ", " << z << ")";
        return made;
    }

    /// Builds what is stale as the view's update does: junctions, roads, then
    /// the cells' roads, blocks and meshes, and frees the spare mesh buffers
    /// the cells left. True when a cell was generated.
    bool update()
    {
        buildStale(nodes);
        buildStale(roads);
        bool generated = false;
        for (WorldCell* cell : cells)
            if (!cell->isValid())
            {
                cell->updateRoads();
                generated = true;
            }
        for (WorldCell* cell : cells)
            if (!cell->isValid())
                cell->updateBlocks();
        buildStale(cells);
        if (SpareMeshBuffers* spare = SpareMeshBuffers::installed(); spare && generated)
            spare->clear();
        return generated;
    }

    // Host.

    Ogre::SceneManager* getSceneManager() const override { return scene; }
    ViewMode getViewMode() const override { return viewMode; }
    void setModified(bool value) override { modified = value; }
    void forgetNode(WorldNode* node) override { forget(highlightedNode, selectedNode, node); }
    void forgetRoad(WorldRoad* road) override { forget(highlightedRoad, selectedRoad, road); }
    void forgetCell(WorldCell* cell) override { forget(highlightedCell, selectedCell, cell); }

    /// Before everything else, gone after everything else.
    struct Media
    {
        Media() { loadMedia(); }
    } media;
    LabelFont font;
    bool ownScene;
    Ogre::SceneManager* scene;
    RoadGraph plotGraph;
    RoadGraph roadGraph;
    std::vector<WorldNode*> nodes;
    std::vector<WorldRoad*> roads;
    std::vector<WorldCell*> cells;
    NetworkEditor editor{NetworkEditor::World{plotGraph, roadGraph, nodes, roads, cells}, *this};

    // What the host holds and heard.
    ViewMode viewMode = ViewMode::All;
    bool modified = false;
    WorldNode* highlightedNode = nullptr;
    WorldNode* selectedNode = nullptr;
    WorldRoad* highlightedRoad = nullptr;
    WorldRoad* selectedRoad = nullptr;
    WorldCell* highlightedCell = nullptr;
    WorldCell* selectedCell = nullptr;
    /// Inspector refreshes for a selection that went.
    unsigned refreshes = 0;

private:
    template <typename Object>
    void forget(Object*& highlighted, Object*& selected, Object* object)
    {
        if (highlighted == object)
            highlighted = nullptr;
        if (selected != object)
            return;
        selected = nullptr;
        ++refreshes;
    }

    static void resetNameCounters()
    {
        WorldNode::resetNameCounter();
        WorldRoad::resetNameCounter();
        WorldCell::resetNameCounter();
    }

    RoadGenParams defaultRoadParams;
    CellGenParams defaultCellParams;
    std::unique_ptr<MaterialSet> materials;
};
} // namespace worldtest
