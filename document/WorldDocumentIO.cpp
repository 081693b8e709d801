#include "document/WorldDocumentIO.h"

#include "document/BuildWorld.h"
#include "document/ViewRecord.h"
#include "document/WorldDocumentReader.h"
#include "document/WorldDocumentWriter.h"
#include "roadnet/cell/WorldCell.h"
#include "world/WorldFrame.h"
#include "world/WorldRoad.h"

#include <OgreException.h>
#include <OgreLogManager.h>

#include <exception>

namespace
{
void logLine(const std::string& line)
{
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(line);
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
    for (const std::string& warning : reader.getWarnings())
        logLine(warning);
    return build(view, world, path, error);
}

bool saveWorldDocument(WorldFrame& view, const std::string& path, std::string& error)
{
    if (!view.isDocumentOpen())
    {
        error = "There is no open document to save.";
        return false;
    }
    return saveWorldDocument(path, viewRecord(view, path), error);
}
