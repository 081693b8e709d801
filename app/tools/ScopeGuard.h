#pragma once

#include <OgreException.h>
#include <OgreLogManager.h>

#include <exception>
#include <utility>

/// Removes the temporary objects of an editing step however the step ends:
/// the clean-up runs when the guard goes out of scope, unless it ran before
/// through run. run passes on what the clean-up raises; the destructor, which
/// cannot, logs it instead.
template <typename CleanUp>
class ScopeGuard
{
public:
    explicit ScopeGuard(CleanUp cleanUp) : cleanUp(std::move(cleanUp)) {}

    ~ScopeGuard()
    {
        if (!armed)
            return;
        try
        {
            cleanUp();
        }
        catch (const Ogre::Exception& e)
        {
            logFailure(e.getFullDescription());
        }
        catch (const std::exception& e)
        {
            logFailure(e.what());
        }
        catch (...)
        {
            logFailure("unknown exception");
        }
    }

    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

    /// Runs the clean-up now, once.
    void run()
    {
        armed = false;
        cleanUp();
    }

private:
    static void logFailure(const std::string& what)
    {
        Ogre::LogManager::getSingleton().logMessage("Clean-up after a failed edit failed: " + what,
                                                    Ogre::LML_NORMAL);
    }

    CleanUp cleanUp;
    bool armed = true;
};
