#pragma once

#include "world/properties/Validator.h"

#include <cstdint>

/// Accepts a text whose unsigned number lies within [min, max]. A text
/// without a number reads as 0.
class ValidatorURange : public Validator
{
public:
    ValidatorURange(std::uint32_t min, std::uint32_t max, const std::string& message);

    bool validate(const std::string& text) override;
    /// min or max, whichever the refused number passed.
    bool nearestAccepted(const std::string& text, std::string& nearest) override;

private:
    std::uint32_t min;
    std::uint32_t max;
};
