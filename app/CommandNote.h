#pragma once

#include "world/WorldFrame.h"

/// Notes in the view's input log that a command of the main window has run,
/// by the name of its handler, however the handler ends: tests that click a
/// tool or choose a menu item wait for that line.
class CommandNote
{
public:
    CommandNote(WorldFrame& view, const char* handler) : view(view), handler(handler) {}
    ~CommandNote() { view.logCommand(handler); }

    CommandNote(const CommandNote&) = delete;
    CommandNote& operator=(const CommandNote&) = delete;

private:
    WorldFrame& view;
    const char* handler;
};
