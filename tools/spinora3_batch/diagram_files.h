// SPDX-License-Identifier: GPL-3.0-or-later
// The Ig(X) and VEXA Sorelgram documents of a record (report::igxDocumentOf, vexaDocumentOf),
// written to files.
#pragma once

#include <string>

namespace batch {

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
