#include "platform/numbers.h"

#include <string>

namespace {
char separator = '.';
}
char DecimalSeparator() { return separator; }
void SetDecimalSeparator(char s) { separator = s; }
double StrToFloat(const std::string& text) { return std::stod(text); }
std::string FloatToStr(double value) { return std::to_string(value); }
double CheckedResult(double value) { return value; }
