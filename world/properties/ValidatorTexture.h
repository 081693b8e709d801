#pragma once

#include "world/properties/Validator.h"

/// Accepts the name of an image whose width and height are powers of two,
/// read from its header first (readTextureSize).
class ValidatorTexture : public Validator
{
public:
    explicit ValidatorTexture(const std::string& message);

    bool validate(const std::string& text) override;
};
