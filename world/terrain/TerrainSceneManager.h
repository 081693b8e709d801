#pragma once

#include <OgreSceneManager.h>

#include <memory>

class HeightGrid;
class TerrainPage;

/// A scene manager whose world geometry is one page of heightmap terrain.
/// setWorldGeometry reads the terrain's configuration text and builds the
/// page; ray queries report where a ray first meets the terrain as a world
/// fragment besides the movable objects they meet.
class TerrainSceneManager : public Ogre::SceneManager
{
public:
    /// The type name the application creates it by.
    static const Ogre::String TYPE_NAME;

    explicit TerrainSceneManager(const Ogre::String& instanceName);
    ~TerrainSceneManager() override;

    const Ogre::String& getTypeName() const override;

    using Ogre::SceneManager::setWorldGeometry;
    /// Builds the terrain from a configuration text of name=value lines (a
    /// zero character may end it); typeName is not used. The new terrain
    /// replaces the old one only once it is built: on a bad configuration an
    /// Ogre::Exception naming the fault is raised and the old terrain stays.
    /// A page set aside by clearSceneKeepingTerrain is taken back instead of
    /// built again when the text is the same and the heightmap's file still
    /// holds the same bytes; otherwise it goes once the new one stands.
    void setWorldGeometry(Ogre::DataStreamPtr& stream, const Ogre::String& typeName) override;

    /// Removes the terrain along with the rest of the scene.
    void clearScene() override;
    /// Removes the rest of the scene as clearScene does and takes the terrain
    /// out of it, but sets the page aside for the next setWorldGeometry: a
    /// document opened over one with the same terrain keeps its tiles.
    void clearSceneKeepingTerrain();

    /// A ray query that also reports the terrain as a world fragment of type
    /// WFT_SINGLE_INTERSECTION (its default fragment type).
    Ogre::RaySceneQuery* createRayQuery(const Ogre::Ray& ray, Ogre::uint32 mask = 0xFFFFFFFF) override;

    /// The terrain's height grid, or null while there is no terrain.
    const HeightGrid* getHeightGrid() const;
    /// The terrain page, or null while there is no terrain.
    const TerrainPage* getTerrainPage() const { return page.get(); }

    /// Hands each movable object of the scene whose type flags meet typeMask
    /// to visit, until visit returns false. Reads the scene's own collections,
    /// without looking their types up by name.
    template <typename Visit>
    void visitMovables(Ogre::uint32 typeMask, Visit&& visit) const
    {
        for (const auto& entry : mMovableObjectCollectionMap) {
            MovableObjectCollection* collection = entry.second;
            OGRE_LOCK_MUTEX(collection->mutex);
            for (const auto& named : collection->map) {
                // All objects of a collection share their type flags.
                if ((named.second->getTypeFlags() & typeMask) == 0)
                    break;
                if (!visit(named.second))
                    return;
            }
        }
    }

private:
    std::unique_ptr<TerrainPage> page;
    /// The configuration text page was built from.
    Ogre::String pageText;
    /// The page clearSceneKeepingTerrain took out of the scene, and its text.
    std::unique_ptr<TerrainPage> setAside;
    Ogre::String setAsideText;
    /// Counts the pages built, so that each page's resources get names of their own.
    unsigned pagesBuilt = 0;
};
