/*
 * Declares the validator whose validate never returns false.
 */
#pragma once

#include "world/properties/Validator.h"

/// Accepts every text.
class ValidatorNull : public Validator
{
public:
    ValidatorNull();

    bool validate(const std::string& text) override;
};
