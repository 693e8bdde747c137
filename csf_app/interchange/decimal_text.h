// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers written into messages: the shortest decimal text that reads back as the same double,
// with a point whatever the locale ("220", "4.8", "0.000001").
#pragma once

#include <string>

namespace interchange {

std::string decimalText(double value);

} // namespace interchange
