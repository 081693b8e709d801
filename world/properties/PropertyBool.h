/*
 * Declares a property holding one bool, which code reads and sets directly through getValue and
 * setValue, and through text by the base class's XML reading.
 */
#pragma once

#include "world/properties/Property.h"

/// A flag, shown as "true" or "false".
class PropertyBool : public Property
{
public:
    PropertyBool(const std::string& name, bool value, Validator& validator);

    std::string toString() const override;
    void fromString(const std::string& text) override;

    bool getValue() const { return value; }
    void setValue(bool newValue) { value = newValue; }

private:
    bool value;
};
