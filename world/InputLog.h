#pragma once

#include <string>

/// Lets tests that drive the program with synthetic input wait on the
/// program instead of the clock. With the environment variable
/// VELLUMAR_INPUT_LOG set (only tests set it), the engine log gets a line
/// "Input: " followed by the handler and the event's values for each input
/// event the view has handled, and "Input idle" once the view's event queue
/// has drained after them. Without the variable nothing is logged.
class InputLog
{
public:
    InputLog();

    /// Logs the event the handler has handled; details, such as " x y",
    /// follow the handler's name.
    void handled(const std::string& handler, const std::string& details);
    /// An event was logged since the last idle line.
    bool isPending() const { return pending; }
    /// Logs the idle line.
    void idle();

private:
    bool enabled;
    bool pending;
};
