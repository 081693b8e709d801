/*
 * Builds the messages shown to the user for numbers that are out of range or not finite.
 */
#include "world/properties/RangeMessage.h"

#include <locale>
#include <sstream>

std::string rangeMessage(double min, double max)
{
    std::ostringstream text;
    // The classic locale keeps a '.' decimal point and no digit grouping, whatever the global
    // locale is.
    text.imbue(std::locale::classic());
    text.precision(10);
    text << "Please enter a value between " << min << " and " << max << "!";
    return text.str();
}

std::string finiteNumberMessage()
{
    return "Please enter a finite number!";
}
