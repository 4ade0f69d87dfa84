// Number text: reading and showing doubles with the user's decimal separator.
#pragma once

#include <stdexcept>
#include <string>

class EConvertError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class EOverflow : public std::runtime_error {
  public:
    EOverflow() : std::runtime_error("Floating point overflow") {}
};

// The separator both conversions use; the layer sets it from the user's locale.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// Blanks (spaces only), sign, digits, separator and digits, exponent, blanks; nothing else.
// Throws EConvertError("'text' is not a valid floating point value"), or EOverflow.
double StrToFloat(const std::string& text);
// General format, 15 significant digits.
std::string FloatToStr(double value);
// Throws EOverflow unless `value` is finite; for results computed from typed numbers.
double CheckedResult(double value);
