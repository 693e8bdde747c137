// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the patient data of a teaching picture.
#include "csf_app/teaching/teaching_data.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace csf {
namespace {

// Only values above this count as measured.
constexpr double Present = 0.01;

constexpr std::array<std::string_view, 4> kQuotientNames = {"albumin", "IgG", "IgA", "IgM"};

// Labels are drawn beside the markers: a few letters and digits.
constexpr std::size_t kMaxLabel = 4;

bool goodLabel(std::string_view label) {
    const auto alnum = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    return label.size() <= kMaxLabel && std::all_of(label.begin(), label.end(), alnum);
}

std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    while (!(line = trim(line)).empty()) {
        const std::size_t end = std::min(line.find_first_of(" \t"), line.size());
        out.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return out;
}

class LineError {
public:
    LineError(std::string_view source, int line)
        : prefix_(std::string(source) + " line " + std::to_string(line) + ": ") {}
    [[noreturn]] void raise(const std::string& what) const { throw std::runtime_error(prefix_ + what); }

private:
    std::string prefix_;
};

double quotient(std::string_view text, std::string_view name, const LineError& error) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        error.raise("the " + std::string(name) + " quotient \"" + std::string(text) + "\" is not a number");
    if (!(value > Present) || !std::isfinite(value))
        error.raise("the " + std::string(name) + " quotient " + std::string(text) +
                    " is not a finite value above 0.01");
    return value;
}

TeachingPatient patient(std::string_view line, const LineError& error) {
    const std::vector<std::string_view> f = fields(line);
    if (f.size() != 5)
        error.raise("expected a label and four quotients (albumin, IgG, IgA, IgM), found " +
                    std::to_string(f.size()) + " fields");
    if (!goodLabel(f[0]))
        error.raise("the patient label \"" + std::string(f[0]) + "\" is not up to four letters and digits");
    TeachingPatient p{std::string(f[0])};
    double* const values[] = {&p.qAlb, &p.qIgG, &p.qIgA, &p.qIgM};
    for (std::size_t i = 0; i < kQuotientNames.size(); ++i)
        *values[i] = quotient(f[i + 1], kQuotientNames[i], error);
    return p;
}

} // namespace

TeachingDiagram parseTeachingData(std::string_view text, std::string_view sourceName) {
    TeachingDiagram diagram;
    bool haveTitle = false;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = trim(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        if (line.empty() || line.front() == '#')
            continue;
        if (!haveTitle) {
            diagram.title = line;
            haveTitle = true;
            continue;
        }
        const LineError error(sourceName, lineNumber);
        TeachingPatient p = patient(line, error);
        const bool repeated = std::any_of(diagram.patients.begin(), diagram.patients.end(),
                                          [&](const TeachingPatient& q) { return q.label == p.label; });
        if (repeated)
            error.raise("the patient label \"" + p.label + "\" is used twice");
        diagram.patients.push_back(std::move(p));
    }
    if (!haveTitle)
        throw std::runtime_error(std::string(sourceName) + ": the title line is missing");
    if (diagram.patients.empty())
        throw std::runtime_error(std::string(sourceName) + ": no patient is listed");
    return diagram;
}

} // namespace csf
