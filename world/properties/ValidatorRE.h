#pragma once

#include "world/properties/Validator.h"

#include <boost/regex.hpp>

/// Accepts a text that matches a regular expression as a whole.
class ValidatorRE : public Validator
{
public:
    /// The expression in Boost's default (Perl) syntax.
    ValidatorRE(const std::string& expression, const std::string& message);

    bool validate(const std::string& text) override;

private:
    boost::regex expression;
};
