// SPDX-License-Identifier: GPL-3.0-or-later
// The Ig(X) and VEXA Sorelgram documents of a recalculated record, as the CSF app's pages show
// them, written to files.
#pragma once

#include "csf_app/calc/record.h"

#include <string>

namespace batch {

// The record's values as the entry page's boxes show them, read back with a decimal point.
std::string igxDocument(const csf::Record& record);
// The VEXA page with the patient's symbol (size 500).
std::string vexaDocument(const csf::Record& record);

// The pixel sizes of the rendered pictures, near the aspect ratio of each document's view box.
struct PictureSize {
    int width, height;
};
inline constexpr PictureSize kIgxPicture{500, 1400};
inline constexpr PictureSize kVexaPicture{600, 1100};

// Writes the document as SVG text, or rendered as a PNG picture of that size when the name ends in
// ".png" (any case). Written to a temporary name first, then renamed.
void writeDocument(const std::string& svgText, const std::string& path, PictureSize size);

} // namespace batch
