/*
 * Checks texts against a regular expression that is compiled once, at construction.
 */
#include "world/properties/ValidatorRE.h"

ValidatorRE::ValidatorRE(const std::string& expression, const std::string& message)
    : Validator(message), expression(expression)
{
}

bool ValidatorRE::validate(const std::string& text)
{
    // regex_match needs the whole text to match, not just part of it.
    return boost::regex_match(text, expression);
}
