// SPDX-License-Identifier: GPL-3.0-or-later
// Small text helpers shared by the readers: numbers in point-decimal form and A1 references.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace cohort {

// The double written in text ("3.5", "-1e-05", ".5"); nothing for anything else,
// including blanks around it, a leading "+", "inf" and "nan".
std::optional<double> parseNumber(std::string_view text);

// Whether text is already what formatNumber() writes for the value it holds, so that a reader
// may keep it as it is: a plain decimal ("0.113", "-42", "100000") of at most 15 significant
// digits, without leading or trailing zeros, from 1e-15 up to below 1e15. Answers false when
// unsure; the number is then formatted.
bool isShortestNumberText(std::string_view text);

// The whole number written in text (digits only); nothing otherwise or when above `max`.
std::optional<std::size_t> parseIndex(std::string_view text, std::size_t max);

struct CellPosition {
    std::size_t row = 0; // 0-based; 0 also when the reference has no row part
    std::size_t col = 0; // 0-based
};

// "B12" -> row 11, column 1; "AB" -> column 27. Nothing when malformed or beyond the
// sheet limits.
std::optional<CellPosition> parseCellReference(std::string_view reference);

} // namespace cohort
