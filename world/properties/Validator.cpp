#include "world/properties/Validator.h"

Validator::Validator(const std::string& message)
    : message(message)
{
}
