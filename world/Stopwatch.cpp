/*
 * Times steps by local wall-clock readings in milliseconds; construction starts timing, and stop
 * fixes the end reading that toString reports.
 */
#include "world/Stopwatch.h"

#include <wx/time.h>

namespace
{
std::int64_t now()
{
    return wxGetLocalTimeMillis().GetValue();
}
}

Stopwatch::Stopwatch(const std::string& name)
    : name(name), startTime(-1), stopTime(-1), running(true)
{
    startTime = now();
}

void Stopwatch::start()
{
    running = true;
    startTime = now();
}

void Stopwatch::stop()
{
    // A second stop keeps the first end time, so toString still reports the first interval.
    if (!running)
        return;
    stopTime = now();
    running = false;
}

std::string Stopwatch::toString() const
{
    if (running)
        return name + ": active.";
    return name + ": " + std::to_string(stopTime - startTime) + "ms.";
}
