#include "document/WorldDocumentIO.h"

#include "document/AcceptedTerrainValues.h"
#include "document/BuildWorld.h"
#include "document/ViewRecord.h"
#include "document/XmlCharacters.h"
#include "document/WorldDocumentReader.h"
#include "document/WorldDocumentWriter.h"
#include "roadnet/cell/WorldCell.h"
#include "world/WorldFrame.h"
#include "world/WorldRoad.h"

#include <OgreException.h>
#include <OgreLogManager.h>

#include <exception>
#include <filesystem>

namespace
{
void logLine(const std::string& line)
{
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(line);
}

/// The absolute form of a document path: the folder that image names
/// relative to the document start from. The terrain holds the images of an
/// opened document by their whole paths, so a document saved in another
/// folder names them by those paths.
std::string absoluteDocumentPath(const std::string& path)
{
    return std::filesystem::absolute(path).lexically_normal().string();
}

/// Says which labels the document cannot hold as they are (xmlSafeText
/// changes them), and what it holds instead.
void logChangedLabels(const WorldRecord& world)
{
    for (const WorldRecord::Junction& junction : world.junctions)
    {
        const std::string saved = xmlSafeText(junction.label);
        if (saved != junction.label)
            logLine("The label of the junction at " + std::to_string(junction.position.x) + ", "
                    + std::to_string(junction.position.y)
                    + " holds characters a world document cannot hold (XML 1.0 in UTF-8); it is saved as '"
                    + saved + "'.");
    }
}

/// Builds the checked record; false, with the view left without a document,
/// when building throws.
bool build(WorldFrame& view, const WorldRecord& world, const std::string& path, std::string& error)
{
    std::string why;
    try
    {
        buildWorld(view, world, path);
        return true;
    }
    catch (const Ogre::Exception& e)
    {
        why = e.getDescription();
    }
    catch (const std::exception& e)
    {
        why = e.what();
    }
    error = "The world of " + path + " could not be built (" + why + ").";
    logLine(error);
    return false;
}
} // namespace

bool openWorldDocument(WorldFrame& view, const std::string& path, std::string& error)
{
    WorldDocumentReader reader(WorldRoad::getDefaultGenParams(), WorldCell::getDefaultGenParams());
    WorldRecord world;
    if (!reader.readFile(path, world))
    {
        error = reader.getError();
        return false;
    }
    std::vector<std::string> warnings = reader.getWarnings();
    if (!acceptTerrainValues(view.getTerrain(), world.terrain, warnings, error))
        return false;
    for (const std::string& warning : warnings)
        logLine(warning);
    return build(view, world, absoluteDocumentPath(path), error);
}

bool saveWorldDocument(WorldFrame& view, const std::string& path, std::string& error)
{
    if (!view.isDocumentOpen())
    {
        error = "There is no open document to save.";
        return false;
    }
    const std::string absolute = absoluteDocumentPath(path);
    WorldRecord world = viewRecord(view, absolute);
    logChangedLabels(world);
    return saveWorldDocument(path, world, error);
}
