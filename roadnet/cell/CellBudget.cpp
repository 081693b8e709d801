/*
 * Writes the one log line a cell budget's cap emits the first time it is reached.
 */
#include "roadnet/cell/CellBudget.h"

#include <OgreLogManager.h>

#include <utility>

CellBudget::CellBudget(std::string cellName, Serves serves) : cellName(std::move(cellName)), serves(serves) {}

void CellBudget::logReached(const Cap& cap) const
{
    // Every cap of a budget that serves the debug drawing reports the drawing as cut, not the city
    // as kept.
    const bool drawing = cap.drawingOnly || serves == Serves::DEBUG_DRAWING;
    // With no log manager in place, nothing is written.
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage("Cell " + cellName + ": work budget reached at " + std::to_string(cap.limit) + " "
                        + cap.what + "; " + (drawing ? DRAWING_CUT : CITY_KEPT));
}
