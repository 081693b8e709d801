#pragma once

#include <cstddef>

/// Work a computation may do, taken as it goes: a computation handed a meter
/// takes each piece of its work before doing it, and gives up (fails) once
/// the meter refuses. The owner of the meter decides how much there is and
/// tells when it runs out.
class WorkMeter
{
public:
    /// Takes amount units of work: false, nothing taken, when none are left.
    virtual bool take(std::size_t amount) = 0;

protected:
    ~WorkMeter() = default;
};
