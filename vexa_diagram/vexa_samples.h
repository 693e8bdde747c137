// SPDX-License-Identifier: GPL-3.0-or-later
// The sample symbols of the statistics program: one symbol per active row of the cohort table.
#pragma once

#include "vexa_diagram/vexa_scale.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vexa {

// What the diagram needs of one cohort row.
struct Sample {
    std::string ident; // the row's "ID" field, as shown
    double qAlb = 0;   // "ALB (Q)"
    double qVexa = 0;  // "VEXA (Q)"
    int art = 0;       // "SYMBOLS"
    int size = 0;      // "SYMBOLSIZE"
    bool active = true;
};

struct SampleSymbols {
    std::string points;                // the symbols, one per line, for BildeGrafik
    std::vector<std::string> messages; // one error text per row without usable quotients, in row order
};

// Skips inactive rows; Art below 0 gives 0, size below 200 gives 200. A row whose quotients are not
// both positive gives the message "Quotient Fehler QAlb :<qAlb> QK <qVexa> Ident = <ident>" instead of
// a symbol, its numbers written with decimalSeparator.
SampleSymbols buildSampleSymbols(std::span<const Sample> samples, char decimalSeparator = '.');

struct Sorelgram {
    std::string document;              // the whole SVG text
    std::vector<std::string> messages; // as SampleSymbols::messages
};

// The whole VEXA Sorelgram of a cohort.
Sorelgram buildSorelgram(std::span<const Sample> samples, char decimalSeparator = '.');

// Hands every sample of a cohort, in order, to the function it is given: a large table feeds the
// diagram this way without first copying its rows into a list.
using SampleSource = std::function<void(const std::function<void(const Sample&)>& take)>;

// As above, for `sampleCount` samples read from `samples`.
Sorelgram buildSorelgram(std::size_t sampleCount, const SampleSource& samples, char decimalSeparator = '.');

// A symbol as it is drawn: the sample's position, the size and kind it is drawn with.
struct PlacedSymbol {
    Point position;
    int size = 0;
    int art = 0;
    bool operator==(const PlacedSymbol&) const = default;
};

// The symbols of the active samples with usable quotients, in order, sized and kinded as in the
// document; kinds that draw nothing are left out.
std::vector<PlacedSymbol> placeSamples(std::size_t sampleCount, const SampleSource& samples);
// The symbol of one sample as placeSamples places it, or nothing when it draws none.
std::optional<PlacedSymbol> placeSample(const Sample& sample);

} // namespace vexa
