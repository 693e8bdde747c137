// SPDX-License-Identifier: GPL-3.0-or-later
// "Save Graphic": the diagram document rendered into a white 1000 x 1200 picture and saved in the
// raster format named by the file's extension; the filter text of the writable formats and Filter_Ext.
#pragma once

#include "vexa_diagram/vexa_samples.h"

#include <QImage>
#include <QString>

#include <span>
#include <string>
#include <string_view>

namespace cohort {

inline constexpr int kGraphicWidth = 1000;
inline constexpr int kGraphicHeight = 1200;

// The filter of the formats offered, PNG, JPEG, TIFF, BMP and WEBP (those the image writer has) and then
// SVG and PDF: first "All (*.png;*.jpg;...)|*.png;*.jpg;...", then one "PNG (*.png)|*.png" entry per
// format, in the order of the all-formats mask list.
QString graphicFilter();

// The extension with its point (".png") belonging to entry FilterIndex (counted from 1) of Filter:
// the (FilterIndex - 1)-th mask of the all-formats entry; empty for the all-formats entry itself
// (FilterIndex < 2) or an index past the masks.
QString Filter_Ext(const QString& Filter, int FilterIndex);

// The document drawn over a white 1000 x 1200 picture, aspect ratio kept and centred, the open symbols
// with an outline one pixel wide (withVisibleOutlines). Throws
// std::runtime_error when the text is no readable SVG document.
QImage renderGraphic(const std::string& svgDocument);

// Saves `image` to `path` in the offered raster format of its extension (any letter case; ".jpeg" and
// ".tiff" too), at the image's own size, through writeGraphicFile. Throws std::runtime_error naming
// the file when the name has no extension, the format is not one offered (icons and cursors, which
// would shrink the picture), or writing fails; nothing is left behind then.
void saveGraphic(const QImage& image, const QString& path);
// The bytes of the file saveGraphic writes; throws as it does.
std::string encodeGraphic(const QImage& image, const QString& path);

// Writes `bytes` as the file `path` through a private temporary file beside it that is renamed over
// the name: a link there is replaced, never followed, and a failed write leaves no file behind.
// Throws std::runtime_error "Cannot save the graphic "PATH": ...".
void writeGraphicFile(const QString& path, std::string_view bytes);

// The diagram drawn from its geometry into a white 1000 x 1200 picture, placed as renderGraphic places
// the document, the open symbols with an outline one pixel wide.
QImage drawGraphic(std::span<const vexa::PlacedSymbol> symbols);

// Saves the diagram in the format of the extension of `path`: ".svg" writes the document itself,
// ".pdf" draws it as vectors on a page of the picture's proportions, any other extension draws the
// picture from the symbols of the same document (drawGraphic) and saves it (saveGraphic). Throws as
// saveGraphic does.
void saveDiagram(const std::string& svgDocument, std::span<const vexa::PlacedSymbol> symbols,
                 const QString& path);
// The bytes of the file saveDiagram writes for `path`, for writers that write them themselves.
std::string diagramFile(const std::string& svgDocument, std::span<const vexa::PlacedSymbol> symbols,
                        const QString& path);
// Whether saveDiagram writes the document for `path` (".svg", ".pdf"); the other formats need only the
// symbols.
bool savesDocument(const QString& path);

} // namespace cohort
