/*
 * Declares a float-valued property: text goes through toString and fromString, while setValue
 * stores a number directly without any check.
 */
#pragma once

#include "world/properties/Property.h"

/// A 32-bit real, shown with six significant digits.
class PropertyReal : public Property
{
public:
    PropertyReal(const std::string& name, float value, Validator& validator);

    std::string toString() const override;
    void fromString(const std::string& text) override;

    float getValue() const { return value; }
    void setValue(float newValue) { value = newValue; }

private:
    float value;
};
