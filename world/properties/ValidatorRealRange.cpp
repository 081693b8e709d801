#include "world/properties/ValidatorRealRange.h"

#include "world/properties/RangeMessage.h"

#include <cmath>
#include <cstdlib>

ValidatorRealRange::ValidatorRealRange(float min, float max)
    : Validator(rangeMessage(min, max)), min(min), max(max)
{
}

bool ValidatorRealRange::validate(const std::string& text)
{
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(value) && min <= value && value <= max;
}
