#pragma once

#include <string>

// Numbers in world documents: written and read the same way whatever the
// process's locale.

/// value in fixed point with six decimals, as printf "%f" writes it in the
/// C locale (12 gives "12.000000", 0.0000004 gives "0.000000"). A value that
/// is not finite is written as "0.000000": documents never hold "nan" or "inf".
std::string documentRealText(double value);

/// value in signed decimal, as printf "%d" writes it.
std::string documentIntegerText(int value);

/// What reading a number from a text gives.
enum class NumberRead
{
    /// The text starts with a number, now in the output.
    Number,
    /// The text starts with no number; the output is untouched.
    NoNumber,
    /// The text starts with a number that is out of range: not finite in
    /// single precision for a real, outside int for an integer; the output
    /// is untouched.
    OutOfRange
};

/// The number at the start of text, read as scanf "%lf" reads it in the C
/// locale (leading white space skipped, "12.5m" gives 12.5). Number only for
/// a value that is finite in single precision.
NumberRead readDocumentReal(const char* text, double& value);

/// The integer at the start of text, read as scanf "%d" reads it (leading
/// white space skipped, "1.000000" gives 1). Number only for a value within int.
NumberRead readDocumentInteger(const char* text, int& value);
