#pragma once

#include "world/properties/Property.h"

#include <cstdint>
#include <vector>

/// One option out of a fixed list of option texts, held as its index.
/// The index always names an option.
class PropertyEnum : public Property
{
public:
    /// Raises an engine exception when `value` names no option.
    PropertyEnum(const std::string& name, const std::vector<std::string>& options, std::int32_t value,
        Validator& validator);

    /// The text of the selected option.
    std::string toString() const override;
    /// Selects the first option equal to the text; a text that names no
    /// option leaves the selection as it is.
    void fromString(const std::string& text) override;

    std::int32_t getValue() const { return value; }
    /// Raises an engine exception when `newValue` names no option.
    void setValue(std::int32_t newValue);
    const std::vector<std::string>& getOptions() const { return options; }

private:
    void checkIndex(std::int32_t index) const;

    std::int32_t value;
    std::vector<std::string> options;
};
