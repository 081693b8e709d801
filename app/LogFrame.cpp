/*
 * A read-only text pane that listens to the engine's default log from construction to destruction
 * and appends every message; messages logged on other threads reach the control through CallAfter
 * on the GUI thread.
 */
#include "app/LogFrame.h"

#include "world/DisplayText.h"

#include <OgreLogManager.h>
#include <wx/thread.h>

LogFrame::LogFrame(wxWindow* parent, const wxSize& size)
    : wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, size, wxTE_MULTILINE | wxTE_READONLY,
                 wxDefaultValidator, "text"),
      logTarget(this)
{
    Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this);
}

LogFrame::~LogFrame()
{
    Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this);
}

void LogFrame::messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&, bool&)
{
    // Each message starts with a newline, so the text never ends on a blank line.
    const wxString text = "\n" + displayText(message);
    // The engine's worker threads log too; the control is only touched from
    // the GUI thread.
    if (wxThread::IsMain())
        AppendText(text);
    else
        CallAfter([this, text] { AppendText(text); });
}
