#pragma once

#include "world/properties/Validator.h"

/// Accepts the name of an 8-bit grey image whose sides are each one more
/// than a power of two, read from its header first (readHeightmapSize). A
/// grey file of 16 bits per sample is rejected, though it decodes to 8-bit
/// grey.
class ValidatorHeightmap : public Validator
{
public:
    explicit ValidatorHeightmap(const std::string& message);

    bool validate(const std::string& text) override;
};
