/*
 * A validator that passes every text and has an empty message.
 */
#include "world/properties/ValidatorNull.h"

ValidatorNull::ValidatorNull()
    : Validator("")
{
}

bool ValidatorNull::validate(const std::string&)
{
    return true;
}
