#pragma once

#include <OgreLog.h>
#include <OgreLogManager.h>

#include <string>
#include <vector>

/// Collects what the engine's default log receives while it lives. Needs
/// the engine's log manager (HeadlessEngine::instance() makes one).
class LogCapture : public Ogre::LogListener
{
public:
    struct Line
    {
        std::string message;
        Ogre::LogMessageLevel level;
    };

    LogCapture() { Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this); }
    ~LogCapture() override { Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool,
                       const Ogre::String&, bool&) override
    {
        lines.push_back({message, level});
    }

    /// How often message was logged at level.
    int count(const std::string& message, Ogre::LogMessageLevel level) const
    {
        int found = 0;
        for (const Line& line : lines)
            found += line.message == message && line.level == level;
        return found;
    }

    /// Whether a line holding text was logged, at any level.
    bool contains(const std::string& text) const
    {
        for (const Line& line : lines)
            if (line.message.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::vector<Line> lines;
};
