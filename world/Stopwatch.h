#pragma once

#include <cstdint>
#include <string>

/// Times one named step in milliseconds of local wall-clock time. A stopwatch
/// runs from the moment it is made.
class Stopwatch
{
public:
    explicit Stopwatch(const std::string& name);

    /// Restarts the stopwatch from now.
    void start();
    /// Stops it (only while it runs).
    void stop();
    /// "name: active." while running, "name: <elapsed>ms." once stopped.
    std::string toString() const;

private:
    std::string name;
    std::int64_t startTime;
    std::int64_t stopTime;
    bool running;
};
