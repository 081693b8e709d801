#pragma once

#include <OgreLog.h>
#include <wx/log.h>
#include <wx/textctrl.h>

/// The read-only pane that mirrors the engine's default log: every message
/// logged there is appended as it arrives.
class LogFrame : public Ogre::LogListener, public wxTextCtrl
{
public:
    LogFrame(wxWindow* parent, const wxSize& size);
    ~LogFrame() override;

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool maskDebug,
                       const Ogre::String& logName, bool& skipThisMessage) override;

private:
    wxLogTextCtrl logTarget;
};
