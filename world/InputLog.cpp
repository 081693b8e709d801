/*
 * Whether to log is decided once, at construction, from the environment. Each handled line sets a
 * pending flag, and idle clears it after writing its single line.
 */
#include "world/InputLog.h"

#include <OgreLogManager.h>

#include <cstdlib>

InputLog::InputLog() : enabled(std::getenv("VELLUMAR_INPUT_LOG") != nullptr), pending(false)
{
}

void InputLog::handled(const std::string& handler, const std::string& details)
{
    if (!enabled)
        return;
    Ogre::LogManager::getSingleton().logMessage("Input: " + handler + details, Ogre::LML_NORMAL);
    pending = true;
}

void InputLog::idle()
{
    if (!pending)
        return;
    Ogre::LogManager::getSingleton().logMessage("Input idle", Ogre::LML_NORMAL);
    pending = false;
}
