// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/report/report_pages.h"

#include "csf_app/report/report_painter.h"

#include <algorithm>
#include <array>
#include <string>

namespace report {

namespace {

constexpr double kMargin = 40;
constexpr double kContentWidth = kA4Width - 2 * kMargin;
constexpr double kGap = 10;
constexpr double kRowHeight = 13;
constexpr double kLogoWidth = 140, kLogoHeight = 50;
constexpr double kMinDiagramHeight = 200;
constexpr double kFindingsMinWidth = 150;
constexpr double kLabelWidth = 90;

constexpr TextStyle kBody{9};
constexpr TextStyle kBodyBold{9, true};
constexpr TextStyle kSmall{7.5};
constexpr TextStyle kHeading{10.5, true};
constexpr TextStyle kTitle{14, true};

// Laboratory name and address on the left, the logo on the right; returns the y below it.
double header(ReportPainter& p, const LabHeader& lab, double y) {
    double left = y;
    if (!lab.name.empty())
        left += p.text(kMargin, left, kContentWidth - kLogoWidth - kGap, lab.name, {13, true});
    if (!lab.address.empty())
        left += p.text(kMargin, left, kContentWidth - kLogoWidth - kGap, lab.address, kBody);
    double right = y;
    if (!lab.logoFile.empty()) {
        p.logo(lab.logoFile, kA4Width - kMargin - kLogoWidth, y, kLogoWidth, kLogoHeight);
        right += kLogoHeight;
    }
    const double bottom = std::max(left, right) + 4;
    p.rule(kMargin, bottom, kA4Width - kMargin);
    return bottom + 8;
}

// Label and value pairs in columns of `perRow`; a row is as high as its tallest value.
double labelledBlock(ReportPainter& p, const std::vector<Labelled>& items, double y, int perRow) {
    const double column = kContentWidth / perRow;
    double rowHeight = kRowHeight;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int col = static_cast<int>(i % perRow);
        if (col == 0 && i > 0) {
            y += rowHeight;
            rowHeight = kRowHeight;
        }
        const double x = kMargin + column * col;
        const double label = p.text(x, y, kLabelWidth, items[i].label + ":", kBodyBold);
        const double value = p.text(x + kLabelWidth, y, column - kLabelWidth - 4, items[i].value, kBody);
        rowHeight = std::max({rowHeight, label + 2, value + 2});
    }
    return items.empty() ? y : y + rowHeight;
}

// A table of rows of text cells; the first row holds the heads and is ruled below.
template <std::size_t N>
double table(ReportPainter& p, const std::vector<std::array<std::string, N>>& rows,
             const std::array<double, N>& widths, double y) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        double x = kMargin;
        double rowHeight = kRowHeight;
        for (std::size_t c = 0; c < N; ++c) {
            TextStyle style = r == 0 || c == 0 ? kBodyBold : kBody;
            style.align = c == 0 ? Align::Left : Align::Right;
            rowHeight = std::max(rowHeight, p.text(x, y, widths[c] - 4, rows[r][c], style) + 2);
            x += widths[c];
        }
        y += rowHeight;
        if (r == 0)
            p.rule(kMargin, y - 1, kA4Width - kMargin);
    }
    return y;
}

double valueTable(ReportPainter& p, const std::vector<ValueRow>& values, double y) {
    std::vector<std::array<std::string, 7>> rows;
    for (const ValueRow& v : values)
        rows.push_back({v.analyte, v.csf, v.serum, v.quotient, v.limit, v.fraction, v.amount});
    return table<7>(p, rows, {62, 72, 64, 84, 76, 70, 87}, y);
}

double findingsColumn(ReportPainter& p, const ReportContent& c, double x, double y, double width) {
    y += p.text(x, y, width, "Indices", kHeading) + 4;
    for (const Labelled& f : c.findings) {
        y += p.text(x, y, width, f.label, kBodyBold);
        y += p.text(x, y, width, f.value, kBody) + 6;
    }
    return y + p.text(x, y, width, c.gradingNote, kSmall);
}

void footer(ReportPainter& p, const ReportContent& c, int page) {
    const double y = kA4Height - kMargin + 8;
    p.rule(kMargin, y - 3, kA4Width - kMargin);
    p.text(kMargin, y, kContentWidth, c.numberNote.empty() ? c.footer : c.footer + " · " + c.numberNote,
           kSmall);
    TextStyle right = kSmall;
    right.align = Align::Right;
    p.text(kMargin, y, kContentWidth, "Page " + std::to_string(page) + " of " + std::to_string(pageCount(c)),
           right);
}

// The bottom block of page 1: interpretation and comment, ending above the footer.
struct BottomBlock {
    std::string comment;
    double interpretationHeight, commentHeight;
    double height() const { return 18 + interpretationHeight + 8 + 14 + commentHeight + 8; }
};

void firstPage(ReportPainter& p, const ReportContent& c, const DiagramDocuments& d) {
    double y = header(p, c.lab, kMargin);
    y += p.text(kMargin, y, kContentWidth, "CSF report", kTitle) + 6;
    y = labelledBlock(p, c.patient, y, 2) + kGap;
    y = valueTable(p, c.values, y) + 4;
    y += p.text(kMargin, y, kContentWidth, c.otherValues, kBody) + kGap;

    BottomBlock bottom{c.comment.empty() ? std::string("________________________________________________")
                                         : c.comment,
                       p.textHeight(kContentWidth, c.interpretation, kBody), 0};
    bottom.commentHeight = p.textHeight(kContentWidth, bottom.comment, kBody);
    const double bottomTop = kA4Height - kMargin - bottom.height();

    // The diagrams fill the height left between the table and the interpretation, beside the
    // findings; both keep their aspect ratio.
    const double igxAspect = ReportPainter::svgAspect(d.igx);
    const double vexaAspect = ReportPainter::svgAspect(d.vexa);
    const double widthPerHeight = igxAspect + vexaAspect;
    double height = std::max(kMinDiagramHeight, bottomTop - y - kGap);
    height = std::min(height, (kContentWidth - kFindingsMinWidth - 2 * kGap) / widthPerHeight);
    p.svg(d.igx, kMargin, y, height * igxAspect, height);
    p.svg(d.vexa, kMargin + height * igxAspect + kGap, y, height * vexaAspect, height);
    const double findingsX = kMargin + height * widthPerHeight + 2 * kGap;
    findingsColumn(p, c, findingsX, y, kA4Width - kMargin - findingsX);

    y += height + kGap;
    y += p.text(kMargin, y, kContentWidth, "Interpretation", kHeading) + 4;
    y += p.text(kMargin, y, kContentWidth, c.interpretation, kBody) + 8;
    y += p.text(kMargin, y, kContentWidth, "Physician's comment", kHeading) + 2;
    p.text(kMargin, y, kContentWidth, bottom.comment, kBody);
}

void antibodyPage(ReportPainter& p, const ReportContent& c) {
    double y = header(p, c.lab, kMargin);
    y += p.text(kMargin, y, kContentWidth, "CSF report: antibody indices", kTitle) + 6;
    y = labelledBlock(p, {c.patient.begin(), c.patient.begin() + 2}, y, 2) + kGap;
    y = labelledBlock(p, c.classValues, y, 3) + kGap;
    std::vector<std::array<std::string, 5>> rows;
    for (const AntibodyRow& a : c.antibodies)
        rows.push_back({a.name, a.igClass, a.qspec, a.index, a.judgement});
    y = table<5>(p, rows, {130, 70, 110, 90, 115}, y) + kGap;
    if (!c.antibodyNote.empty())
        y += p.text(kMargin, y, kContentWidth, c.antibodyNote, kBodyBold) + 4;
    p.text(
        kMargin, y, kContentWidth,
        "AI: QSpec divided by the class quotient, or by its upper limit when the class quotient lies above "
        "it. Normal below 1.4, borderline 1.4 to 1.6, raised above 1.6.",
        kSmall);
}

} // namespace

void drawReportPage(cairo_t* cr, const ReportContent& content, const DiagramDocuments& diagrams, int page,
                    std::vector<std::string>* glyphProblems) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    ReportPainter painter(cr);
    if (glyphProblems)
        painter.collectGlyphProblems(*glyphProblems);
    if (page == 1)
        firstPage(painter, content, diagrams);
    else
        antibodyPage(painter, content);
    footer(painter, content, page);
}

} // namespace report
