#pragma once

#include <initializer_list>
#include <string>

/// Appends value the way every real of an exported COLLADA file is written:
/// the shortest general form with at most six significant digits (0.5, 100,
/// 1e+06), independent of the locale. A value that is not finite is written
/// as 0: readers take no "nan" or "inf".
void appendReal(std::string& text, float value);

/// value written as appendReal writes it.
std::string realText(float value);

/// values written as appendReal writes them, separated by single spaces.
std::string realsText(std::initializer_list<float> values);

/// Appends value in decimal.
void appendUnsigned(std::string& text, unsigned long value);

/// text made a valid XML name without a colon (what COLLADA asks of every
/// id and name): each byte other than an ASCII letter, digit, '-', '.' or
/// '_' becomes '_', and a text that then starts with anything but a letter
/// or '_' (a digit, for instance), or is empty, gets a leading '_'.
std::string colladaName(const std::string& text);

/// text made one segment of a URI path: every byte other than an ASCII
/// letter, digit, '-', '.', '_' or '~' becomes '%' and two upper-case hex
/// digits.
std::string uriSegment(const std::string& text);

/// Whether name is a plain file name: not empty, not "." or "..", and
/// without a '/' or '\\'.
bool isPlainFileName(const std::string& name);
