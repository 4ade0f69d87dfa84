// Number text: reading and showing doubles with the user's decimal separator.
#pragma once

#include <cstddef>
#include <string>

#include "errors.h"

class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

class EOverflow : public Exception {
  public:
    EOverflow() : Exception("Floating point overflow") {}
};

// The separator both conversions use; the layer sets it from the user's locale.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// Blanks (spaces only), sign, digits, separator and digits, exponent, blanks; nothing else.
// Throws EConvertError("'text' is not a valid floating point value"), or EOverflow. A text of
// more than kQuotedChars characters is quoted as its first kQuotedChars and "…", so that a
// pasted megabyte makes a box one can read.
constexpr std::size_t kQuotedChars = 200;
double StrToFloat(const std::string& text);
// General format, 15 significant digits.
std::string FloatToStr(double value);
// Throws EOverflow unless `value` is finite; for results computed from typed numbers.
double CheckedResult(double value);
