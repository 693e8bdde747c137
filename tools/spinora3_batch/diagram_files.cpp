#include "diagram_files.h"

#include "igx_document.h"
#include "number_boxes.h"
#include "sampling_age.h"
#include "svg_render.h"
#include "vexa_page_document.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace batch {

namespace {

constexpr char kDecimalPoint = '.';

// The text of a number box showing the field: the held value with the box's decimals.
std::string boxText(const csf::Record& record, std::string_view field, const csf::BoxRange& box) {
    if (record.isEmpty(field))
        return {};
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, box.hold(record.asDouble(field)),
                                 std::chars_format::fixed, box.decimals);
    return std::string(buffer, r.ptr);
}

bool endsWithPng(const std::string& path) {
    if (path.size() < 4)
        return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png";
}

void writeText(const std::string& text, const std::string& path) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary);
        out << text;
        if (!out.flush()) {
            std::remove(temp.c_str());
            throw std::runtime_error("cannot write " + path);
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace

std::string igxDocument(const csf::Record& record) {
    const std::string alb = boxText(record, "ALB_Q", csf::kQuotientBox);
    const std::string igg = boxText(record, "IGG_Q", csf::kQuotientBox);
    const std::string iga = boxText(record, "IGA_Q", csf::kQuotientBox);
    const std::string igm = boxText(record, "IGM_Q", csf::kQuotientBox);
    const std::string age = csf::diagramAgeText(record, boxText(record, "AGE", csf::kAgeBox), kDecimalPoint);
    return csf::Bilde_IgX_Grafik({alb, igg, iga, igm, age}, kDecimalPoint).text;
}

std::string vexaDocument(const csf::Record& record) {
    return csf::Show_VEXA_Diagram(boxText(record, "VEXA_Q", csf::kVexaQuotientBox),
                                  boxText(record, "ALB_Q", csf::kQuotientBox), kDecimalPoint,
                                  csf::Marker_Size, csf::Marker_Kind);
}

void writeDocument(const std::string& svgText, const std::string& path, PictureSize size) {
    if (endsWithPng(path))
        svgr::Write_Png(svgr::Render_Svg(svgText, size.width, size.height), path);
    else
        writeText(svgText, path);
}

} // namespace batch
