/*
 * Base validator: it stores the message, and by default nearestAccepted offers no correction.
 */
#include "world/properties/Validator.h"

Validator::Validator(const std::string& message)
    : message(message)
{
}

bool Validator::nearestAccepted(const std::string&, std::string&)
{
    return false;
}
