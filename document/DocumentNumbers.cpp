/*
 * Writes and reads the numbers of world documents independently of the process's locale. Writing
 * uses std::to_chars. Reading uses strtod_l and strtol_l with a single C locale that is created on
 * first use and kept for the life of the process.
 */
#include "document/DocumentNumbers.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace
{
/// The C locale, for reading numbers whatever locale the process runs in.
locale_t cLocale()
{
    // A function-local static is initialised once, even with several threads, and is never freed.
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}
} // namespace

std::string documentRealText(double value)
{
    if (!std::isfinite(value))
        value = 0.0;
    // The largest single-precision magnitude takes 39 digits before the point;
    // doubles up to 1e300 fit as well.
    char buffer[320];
    // A 320-byte buffer fits the fixed form of a double up to 1e300: 301 digits, a sign, the point
    // and six decimals.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

std::string documentIntegerText(int value)
{
    // 16 bytes hold "-2147483648", the longest 32-bit int at 11 characters.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

NumberRead readDocumentReal(const char* text, double& value)
{
    char* end = nullptr;
    const double read = ::strtod_l(text, &end, cLocale());
    if (end == text)
        return NumberRead::NoNumber;
    // "1e39" reads as a finite double but lies beyond float, so it is OutOfRange.
    if (!std::isfinite(read) || std::fabs(read) > std::numeric_limits<float>::max())
        return NumberRead::OutOfRange;
    value = read;
    return NumberRead::Number;
}

NumberRead readDocumentInteger(const char* text, int& value)
{
    char* end = nullptr;
    // strtol_l sets ERANGE on overflow but never clears errno, so it is reset first.
    errno = 0;
    const long read = ::strtol_l(text, &end, 10, cLocale());
    if (end == text)
        return NumberRead::NoNumber;
    // Where long is 64 bits, "3000000000" reads without ERANGE and is refused by the int bounds.
    if (errno == ERANGE || read < std::numeric_limits<int>::min() || read > std::numeric_limits<int>::max())
        return NumberRead::OutOfRange;
    value = int(read);
    return NumberRead::Number;
}
