// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/spinora3_batch/diagram_files.h"

#include "safe_file/safe_file.h"
#include "svg_render/svg_render.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace batch {

namespace {

bool endsWithPng(const std::string& path) {
    if (path.size() < 4)
        return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png";
}

void writeText(const std::string& text, const std::string& path) {
    try {
        safe_file::writeFile(path, text);
    } catch (const safe_file::Error&) {
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace

void writeDocument(const std::string& svgText, const std::string& path, PictureSize size) {
    if (endsWithPng(path))
        svgr::writePng(svgr::renderSvg(svgText, size.width, size.height), path);
    else
        writeText(svgText, path);
}

} // namespace batch
