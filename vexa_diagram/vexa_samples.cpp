// SPDX-License-Identifier: GPL-3.0-or-later
// Sample symbols of the statistics program, one per active row.
#include "vexa_diagram/vexa_samples.h"

#include "vexa_diagram/vexa_document.h"
#include "vexa_diagram/vexa_numbers.h"
#include "vexa_diagram/vexa_show_point.h"

#include <algorithm>
#include <cmath>

namespace vexa {

namespace {

constexpr int kSmallestSize = 200;
constexpr std::size_t kTypicalSymbolBytes = 140;

// Appends the symbol of an active sample to `out` (nothing for a kind without a drawing), or its
// message when the quotients are not both positive; answers whether the quotients were usable.
bool usable(const Sample& s) {
    return s.qAlb > 0 && s.qVexa > 0 && std::isfinite(s.qAlb) && std::isfinite(s.qVexa);
}
int drawnArt(const Sample& s) {
    return std::max(s.art, 0);
}
int drawnSize(const Sample& s) {
    return std::max(s.size, kSmallestSize);
}

bool appendSample(std::string& out, std::vector<std::string>& messages, const Sample& s,
                  char decimalSeparator) {
    if (usable(s)) {
        appendShowPoint(out, s.qVexa, s.qAlb, drawnSize(s), drawnArt(s), kFilledStyle, false);
        return true;
    }
    messages.push_back("Quotient Fehler QAlb :" + generalNumber(s.qAlb, decimalSeparator) + " QK " +
                       generalNumber(s.qVexa, decimalSeparator) + " Ident = " + s.ident);
    return false;
}

} // namespace

SampleSymbols buildSampleSymbols(std::span<const Sample> samples, char decimalSeparator) {
    SampleSymbols result;
    result.points.reserve(samples.size() * kTypicalSymbolBytes);
    for (const Sample& s : samples)
        if (s.active && appendSample(result.points, result.messages, s, decimalSeparator))
            result.points += "\r\n";
    return result;
}

// The symbols go straight into the document; a symbol that draws nothing leaves no line.
Sorelgram buildSorelgram(std::size_t sampleCount, const SampleSource& samples, char decimalSeparator) {
    std::vector<std::string> messages;
    std::string document = sorelgramText(sampleCount * kTypicalSymbolBytes, [&](std::string& text) {
        samples([&](const Sample& s) {
            const std::size_t before = text.size();
            if (s.active && appendSample(text, messages, s, decimalSeparator) && text.size() > before)
                text += "\r\n";
        });
    });
    return {std::move(document), std::move(messages)};
}

std::optional<PlacedSymbol> placeSample(const Sample& s) {
    if (s.active && usable(s) && drawnArt(s) <= OpenSquare)
        return PlacedSymbol{samplePoint(s.qAlb, s.qVexa), drawnSize(s), drawnArt(s)};
    return std::nullopt;
}

std::vector<PlacedSymbol> placeSamples(std::size_t sampleCount, const SampleSource& samples) {
    std::vector<PlacedSymbol> placed;
    placed.reserve(sampleCount);
    samples([&placed](const Sample& s) {
        if (const auto symbol = placeSample(s))
            placed.push_back(*symbol);
    });
    return placed;
}

Sorelgram buildSorelgram(std::span<const Sample> samples, char decimalSeparator) {
    return buildSorelgram(
        samples.size(),
        [samples](const auto& take) {
            for (const Sample& s : samples)
                take(s);
        },
        decimalSeparator);
}

} // namespace vexa
