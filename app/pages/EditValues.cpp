/*
 * Helpers for the inspector pages: conversion between wxString and UTF-8 std::string, narrowing a
 * double to float with overflow saturated to infinity, and the refusal text for a bad edit.
 */
#include "app/pages/EditValues.h"

#include <cmath>
#include <limits>

std::string narrowText(const wxString& text)
{
    return std::string(text.utf8_str());
}

wxString wideText(const std::string& text)
{
    return wxString::FromUTF8(text.c_str());
}

float toReal32(double value)
{
    // NaN fails this comparison and is converted as NaN.
    if (std::fabs(value) > double(std::numeric_limits<float>::max()))
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return float(value);
}

wxString invalidValueMessage(const wxString& name, const std::string& reason)
{
    return "Invalid value entered for property '" + name + "'. " + wideText(reason);
}
