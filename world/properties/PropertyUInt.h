/*
 * Declares an unsigned 32-bit property: its text form is decimal, and getValue and setValue reach
 * the number directly, without the validator.
 */
#pragma once

#include "world/properties/Property.h"

#include <cstdint>

/// An unsigned 32-bit number.
class PropertyUInt : public Property
{
public:
    PropertyUInt(const std::string& name, std::uint32_t value, Validator& validator);

    std::string toString() const override;
    void fromString(const std::string& text) override;

    std::uint32_t getValue() const { return value; }
    void setValue(std::uint32_t newValue) { value = newValue; }

private:
    std::uint32_t value;
};
