/*
 * Declares a text property whose value is the string itself, with no parsing or conversion between
 * the stored value and its text form.
 */
#pragma once

#include "world/properties/Property.h"

/// A text, stored and shown as it is.
class PropertyString : public Property
{
public:
    PropertyString(const std::string& name, const std::string& value, Validator& validator);

    std::string toString() const override;
    void fromString(const std::string& text) override;

    const std::string& getValue() const { return value; }
    void setValue(const std::string& newValue) { value = newValue; }

private:
    std::string value;
};
