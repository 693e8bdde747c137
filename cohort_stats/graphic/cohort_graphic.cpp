#include "cohort_graphic.h"

#include "svg_render.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QStringList>

#include <stdexcept>

namespace cohort {

namespace {

std::runtime_error graphicError(const QString& path, const QString& reason) {
    return std::runtime_error(
        QStringLiteral("Cannot save the graphic \"%1\": %2").arg(path, reason).toStdString());
}

} // namespace

QString graphicFilter() {
    QStringList masks;
    QStringList entries;
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        const QString mask = QStringLiteral("*.") + QString::fromLatin1(format);
        masks << mask;
        entries << QStringLiteral("%1 (%2)|%2").arg(QString::fromLatin1(format).toUpper(), mask);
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
    svgr::RgbaImage rgba = svgr::Render_Svg(svgDocument, kGraphicWidth, kGraphicHeight);
    QImage image(rgba.pixels.data(), rgba.width, rgba.height, rgba.width * 4, QImage::Format_RGBA8888);
    return image.convertToFormat(QImage::Format_RGB32); // deep copy, opaque on white
}

void saveGraphic(const QImage& image, const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty()) {
        throw graphicError(path, QStringLiteral("an extension must be given to indicate the file format."));
    }
    if (!QImageWriter::supportedImageFormats().contains(suffix.toLatin1())) {
        throw graphicError(path, QStringLiteral("the format \"%1\" cannot be written.").arg(suffix));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw graphicError(path, file.errorString());
    }
    QImageWriter writer(&file, suffix.toLatin1());
    if (!writer.write(image)) {
        file.cancelWriting();
        throw graphicError(path, writer.errorString());
    }
    if (!file.commit()) {
        throw graphicError(path, file.errorString());
    }
}

} // namespace cohort
