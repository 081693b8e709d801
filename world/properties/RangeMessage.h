#pragma once

#include <string>

/// What the user is asked for when a number lies outside [min, max]:
/// "Please enter a value between <min> and <max>!", each bound written with
/// up to ten significant digits ("0.5", "1000000", "4294967295").
std::string rangeMessage(double min, double max);

/// What the user is asked for when a number is not finite (NaN, an
/// infinity, or a real beyond what 32 bits hold): "Please enter a finite
/// number!".
std::string finiteNumberMessage();
