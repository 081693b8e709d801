#include "roadnet/cell/CellBudget.h"

#include <OgreLogManager.h>

#include <utility>

CellBudget::CellBudget(std::string cellName) : cellName(std::move(cellName)) {}

void CellBudget::logReached(const Cap& cap) const
{
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage("Cell " + cellName + ": work budget reached at " + std::to_string(cap.limit) + " "
                        + cap.what + "; the city made up to it is kept.");
}
