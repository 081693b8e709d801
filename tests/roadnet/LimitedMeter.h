#pragma once

#include "roadnet/geometry/WorkMeter.h"

#include <cstddef>

/// A meter of limit units of work, which takes as a cell's budget does (while
/// any is left) and tells what was taken and how often it refused.
class LimitedMeter final : public WorkMeter
{
public:
    explicit LimitedMeter(std::size_t limit) : limit(limit) {}

    bool take(std::size_t amount) override
    {
        if (taken >= limit)
        {
            ++refusals;
            return false;
        }
        taken += amount;
        return true;
    }

    std::size_t limit;
    std::size_t taken = 0;
    unsigned refusals = 0;
};
