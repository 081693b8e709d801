#pragma once

#include "world/properties/Validator.h"

/// Accepts the name of an 8-bit grey image whose sides are each one more
/// than a power of two.
class ValidatorHeightmap : public Validator
{
public:
    explicit ValidatorHeightmap(const std::string& message);

    bool validate(const std::string& text) override;
};
