// SPDX-License-Identifier: GPL-3.0-or-later
// The SVG document of the VEXA Sorelgram: header, frame, axis titles, axes, ticks and labels,
// the three reference curves and the sample symbols.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// One path element each, sampled at the albumin quotients 1 to 150.
std::string Lim_Curve();
std::string Mean_Curve();
std::string Low_Curve();

// Replaces Lines with the complete document. Points holds the sample symbols, one element per line
// (lines separated by LF or CR LF; may be empty); each becomes a line of its own.
void BildeGrafik(std::vector<std::string>& Lines, std::string_view Points);

// The document text: every line followed by CR LF.
std::string documentText(const std::vector<std::string>& Lines);
// The text of the complete document for Points, as BildeGrafik and documentText give it, without
// holding every symbol line apart.
std::string sorelgramText(std::string_view Points);
// The same, with the symbol lines written straight into the document by writeSymbols (each line
// ending in CR LF, none empty); symbolBytes is the expected size of what it writes.
std::string sorelgramText(std::size_t symbolBytes, const std::function<void(std::string&)>& writeSymbols);

} // namespace vexa
