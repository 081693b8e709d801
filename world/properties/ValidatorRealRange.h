#pragma once

#include "world/properties/Validator.h"

/// Accepts a text that reads whole as a finite 32-bit real within [min, max].
/// A text without a number, or with anything after it, is refused.
class ValidatorRealRange : public Validator
{
public:
    /// The message is "Please enter a value between <min> and <max>!".
    ValidatorRealRange(float min, float max);
    /// The message is the one given.
    ValidatorRealRange(float min, float max, const std::string& message);

    bool validate(const std::string& text) override;

private:
    float min;
    float max;
};
