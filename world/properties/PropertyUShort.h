#pragma once

#include "world/properties/Property.h"

#include <cstdint>

/// An unsigned 16-bit number; text with a larger number keeps its low 16 bits.
class PropertyUShort : public Property
{
public:
    PropertyUShort(const std::string& name, std::uint16_t value, Validator& validator);

    std::string toString() const override;
    void fromString(const std::string& text) override;

    std::uint16_t getValue() const { return value; }
    void setValue(std::uint16_t newValue) { value = newValue; }

private:
    std::uint16_t value;
};
