/*
 * Checks that a text parses, all of it, as a finite float inside a closed range.
 */
#include "world/properties/ValidatorRealRange.h"

#include "world/properties/RangeMessage.h"

#include <cmath>
#include <cstdlib>

ValidatorRealRange::ValidatorRealRange(float min, float max)
    : ValidatorRealRange(min, max, rangeMessage(min, max))
{
}

ValidatorRealRange::ValidatorRealRange(float min, float max, const std::string& message)
    : Validator(message), min(min), max(max)
{
}

bool ValidatorRealRange::validate(const std::string& text)
{
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // Empty text is refused because strtof reads nothing from it; *end must be the terminator, so
    // "1.5x" fails; isfinite refuses NaN, infinities and overflow. Leading spaces are still
    // accepted by strtof.
    return !text.empty() && *end == '\0' && std::isfinite(value) && min <= value && value <= max;
}
