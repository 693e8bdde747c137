// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/graphic/cohort_graphic.h"

#include "cohort_stats/graphic/sorelgram_painter.h"
#include "cohort_stats/graphic/visible_outlines.h"
#include "safe_file/safe_file.h"
#include "svg_render/svg_render.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace cohort {

namespace {

std::runtime_error graphicError(const QString& path, const QString& reason) {
    return std::runtime_error(
        QStringLiteral("Cannot save the graphic \"%1\": %2").arg(path, reason).toStdString());
}

std::string svgFile(const std::string& svgDocument) {
    return svgDocument;
}

// A page of the picture's proportions, 10 x 12 inches (72 points each).
std::string pdfFile(const std::string& svgDocument) {
    return svgr::renderPdf(svgDocument, kGraphicWidth * 0.72, kGraphicHeight * 0.72);
}

// Formats written from the document itself, as vectors; they follow the raster formats.
struct VectorFormat {
    const char* label;
    const char* suffix;
    std::string (*file)(const std::string& svgDocument);
};
constexpr VectorFormat kVectorFormats[] = {{"SVG", "svg", svgFile}, {"PDF", "pdf", pdfFile}};

// The raster formats a person saves a diagram in, in the order offered: the name shown, the extension
// of the mask, another extension taken for the same format, and the image writer's format. Formats that
// shrink or cut the picture (icons, cursors, bitmaps of one bit) are not offered.
struct RasterFormat {
    const char* label;
    const char* suffix;
    const char* alias;
    const char* writerFormat;
};
constexpr RasterFormat kRasterFormats[] = {
    {"PNG", "png", "png", "png"}, {"JPEG", "jpg", "jpeg", "jpeg"},  {"TIFF", "tif", "tiff", "tiff"},
    {"BMP", "bmp", "bmp", "bmp"}, {"WEBP", "webp", "webp", "webp"},
};

bool writable(const RasterFormat& format) {
    return QImageWriter::supportedImageFormats().contains(QByteArray(format.writerFormat));
}

// The offered raster format of an extension (any letter case), or none.
const RasterFormat* rasterFormat(const QString& suffix) {
    for (const RasterFormat& format : kRasterFormats) {
        if (writable(format) &&
            (suffix == QLatin1String(format.suffix) || suffix == QLatin1String(format.alias))) {
            return &format;
        }
    }
    return nullptr;
}

} // namespace

QString graphicFilter() {
    QStringList masks;
    QStringList entries;
    const auto offer = [&](const char* label, const char* suffix) {
        const QString mask = QStringLiteral("*.") + QString::fromLatin1(suffix);
        masks << mask;
        entries << QStringLiteral("%1 (%2)|%2").arg(QString::fromLatin1(label), mask);
    };
    for (const RasterFormat& format : kRasterFormats) {
        if (writable(format)) {
            offer(format.label, format.suffix);
        }
    }
    for (const VectorFormat& vector : kVectorFormats) {
        offer(vector.label, vector.suffix);
    }
    const QString all = masks.join(u';');
    return QStringLiteral("All (%1)|%1|").arg(all) + entries.join(u'|');
}

QString Filter_Ext(const QString& Filter, int FilterIndex) {
    if (FilterIndex < 2) {
        return {};
    }
    QString normalised = Filter;
    normalised.replace(u' ', u'|');
    const QStringList items = normalised.split(u'|');
    if (items.size() < 3) {
        return {};
    }
    const QStringList masks = items[2].split(u';');
    const int index = FilterIndex - 2;
    if (index >= masks.size()) {
        return {};
    }
    QString extension = masks[index];
    extension.remove(u'*');
    return extension;
}

QImage renderGraphic(const std::string& svgDocument) {
    svgr::RgbaImage rgba = svgr::renderSvg(withVisibleOutlines(svgDocument, kGraphicWidth, kGraphicHeight),
                                           kGraphicWidth, kGraphicHeight);
    QImage image(rgba.pixels.data(), rgba.width, rgba.height, rgba.width * 4, QImage::Format_RGBA8888);
    return image.convertToFormat(QImage::Format_RGB32); // deep copy, opaque on white
}

std::string encodeGraphic(const QImage& image, const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty()) {
        throw graphicError(path, QStringLiteral("an extension must be given to indicate the file format."));
    }
    const RasterFormat* format = rasterFormat(suffix);
    if (format == nullptr) {
        throw graphicError(path,
                           QStringLiteral("the format \"%1\" cannot be written; choose PNG, JPEG, TIFF, BMP, "
                                          "WEBP, SVG or PDF.")
                               .arg(suffix));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format->writerFormat);
    if (!writer.write(image)) {
        throw graphicError(path, writer.errorString());
    }
    return bytes.toStdString();
}

void saveGraphic(const QImage& image, const QString& path) {
    writeGraphicFile(path, encodeGraphic(image, path));
}

void writeGraphicFile(const QString& path, std::string_view bytes) {
    try {
        safe_file::writeFile(path.toStdString(), bytes);
    } catch (const safe_file::Error& error) {
        throw graphicError(path, QString::fromStdString(error.reason()));
    }
}

QImage drawGraphic(std::span<const vexa::PlacedSymbol> symbols) {
    const QSize size(kGraphicWidth, kGraphicHeight);
    return SorelgramCanvas().draw(size, pageTransform(size), symbols);
}

bool savesDocument(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return std::any_of(
        std::begin(kVectorFormats), std::end(kVectorFormats),
        [&suffix](const VectorFormat& vector) { return suffix == QLatin1String(vector.suffix); });
}

std::string diagramFile(const std::string& svgDocument, std::span<const vexa::PlacedSymbol> symbols,
                        const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const VectorFormat& vector : kVectorFormats) {
        if (suffix == QLatin1String(vector.suffix)) {
            return vector.file(svgDocument);
        }
    }
    return encodeGraphic(drawGraphic(symbols), path);
}

void saveDiagram(const std::string& svgDocument, std::span<const vexa::PlacedSymbol> symbols,
                 const QString& path) {
    writeGraphicFile(path, diagramFile(svgDocument, symbols, path));
}

} // namespace cohort
