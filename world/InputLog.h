#pragma once

#include <string>

/// Lets tests that drive the program with synthetic input wait on the
/// program instead of the clock. With the environment variable
/// VELLUMAR_INPUT_LOG set (only tests set it), the engine log gets a line
/// "Input: " followed by the handler and the event's values for each input
/// event the view has handled, and "Input idle" once the view's event queue
/// has drained after them. Without the variable nothing is logged.
///
/// Besides the view's own events, the log takes the pointer entering and
/// leaving the view ("Input: OnEnterWindow x y"; a move into the view that
/// arrives while the program is busy may reach the view only as the entry),
/// the main window's commands, by the name of their handler ("Input:
/// OnToolAddNode"), once they have run, and a test's request for the idle
/// line ("Input: OnIdleRequest", asked with SIGUSR1).
class InputLog
{
public:
    InputLog();

    /// Whether VELLUMAR_INPUT_LOG is set.
    bool isEnabled() const { return enabled; }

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
