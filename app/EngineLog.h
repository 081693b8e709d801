#pragma once

#include <OgreLog.h>
#include <OgreLogManager.h>

#include <cstdio>
#include <string>

/// The engine's log manager with its default log, written to a file as the
/// engine writes its own (each message on a line of its own after the time,
/// "HH:MM:SS: "), but opened with care: only a regular file is written over
/// (one that does not exist is made), never the file a symbolic link leads
/// to, and a FIFO is never waited on. Anything else of that name is left as
/// it is and the log goes to no file, which is said on the error stream.
///
/// Made before the engine root, which then keeps this log manager, and
/// deleted after the root, so that the engine's shut-down is written too.
class EngineLog : public Ogre::LogListener
{
public:
    explicit EngineLog(const std::string& fileName);
    ~EngineLog() override;
    EngineLog(const EngineLog&) = delete;
    EngineLog& operator=(const EngineLog&) = delete;

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool maskDebug,
                       const Ogre::String& logName, bool& skipThisMessage) override;

private:
    Ogre::LogManager manager;
    std::FILE* file;
};
