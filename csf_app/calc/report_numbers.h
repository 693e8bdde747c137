// Numbers as the report writes them: a point as decimal separator whatever the locale.
#pragma once

#include <string>

namespace csf {

// The value with a fixed number of decimals ("4.8", "126.04"); "-0.0" is written "0.0".
std::string fixedText(double value, int decimals);
// A locally synthesised amount in mg/l: two decimals below 1, one above.
std::string amountText(double mgPerL);

} // namespace csf
