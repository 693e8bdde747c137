// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/diagrams/diagram_description.h"

#include "csf_app/calc/reference_curves.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace csf {

namespace {

// Three significant digits, whatever the process locale.
std::string number(double value, char decimalSeparator) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 3);
    std::string s(text, written.ec == std::errc() ? written.ptr : text);
    std::replace(s.begin(), s.end(), '.', decimalSeparator);
    return s;
}

std::string quotient(const char* name, double value, char sep) {
    return value > 0 ? std::string(name) + ' ' + number(value, sep) : std::string(name) + " not given";
}

std::string judged(const char* name, double value, double qAlb, double (*upper)(double), char sep) {
    std::string text = quotient(name, value, sep);
    if (value <= 0 || qAlb <= 0)
        return text;
    const double limit = upper(qAlb);
    return text + (value > limit ? " above the limit " : " within the limit ") + number(limit, sep);
}

} // namespace

std::string igxDescription(double qAlb, double qIgG, double qIgA, double qIgM, char sep) {
    return quotient("QAlb", qAlb, sep) + ", " + judged("QIgG", qIgG, qAlb, FIgGu, sep) + ", " +
           judged("QIgA", qIgA, qAlb, FIgAu, sep) + ", " + judged("QIgM", qIgM, qAlb, FIgMu, sep);
}

std::string vexaDescription(double qVexa, double qAlb, char sep) {
    return quotient("QAlb", qAlb, sep) + ", " + quotient("QVEXA", qVexa, sep);
}

} // namespace csf
